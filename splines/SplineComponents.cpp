/*
 * Ties text names to the spline enumerations and component classes, so that code which looks them
 * up by string can reach the C++ types. One function makes all the calls, first the enumeration
 * tables, then the components. The strings are written by hand, so renaming a C++ identifier
 * leaves the registered name unchanged.
 */
#include "splines/SplineComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflection.h"
#include "splines/Bendara.h"
#include "splines/FollowerEnums.h"
#include "splines/SimpleFollowersClass.h"
#include "splines/TrainFollowerClass.h"
#include "splines/SplineEnums.h"

namespace Tarnwick {

// Nothing derives these tables from the enumerations: an enumerator added to one of them has no
// name until a pair is added here.
void RegisterSplineComponents() {
  using engine::EnumNames;
  EnumNames::Register<Switch>({{"On", Switch::On}, {"Off", Switch::Off}});
  EnumNames::Register<NodeType>(
      {{"Free", NodeType::Free}, {"Smooth", NodeType::Smooth}, {"Broken", NodeType::Broken}});
  EnumNames::Register<RefAxis>({{"X", RefAxis::X}, {"Y", RefAxis::Y}, {"Z", RefAxis::Z}});
  EnumNames::Register<SpaceType>({{"Local", SpaceType::Local}, {"World", SpaceType::World}});
  EnumNames::Register<KeyboardDirection>({{"Forward", KeyboardDirection::Forward},
                                          {"Backward", KeyboardDirection::Backward},
                                          {"Left", KeyboardDirection::Left},
                                          {"Right", KeyboardDirection::Right},
                                          {"None", KeyboardDirection::None}});
  EnumNames::Register<User_Actions>({{"None", User_Actions::None},
                                     {"Add", User_Actions::Add},
                                     {"Fuse", User_Actions::Fuse},
                                     {"Weld", User_Actions::Weld},
                                     {"SpeedEdit", User_Actions::SpeedEdit},
                                     {"NormalEdit", User_Actions::NormalEdit},
                                     {"ScaleEdit", User_Actions::ScaleEdit},
                                     {"CoordinatesEdit", User_Actions::CoordinatesEdit}});
  EnumNames::Register<FollowerAnimation>(
      {{"Random", FollowerAnimation::Random}, {"Keyboard", FollowerAnimation::Keyboard}});
  EnumNames::Register<Event_Type>({{"Branch", Event_Type::Branch},
                                   {"OnAwake", Event_Type::OnAwake},
                                   {"IDLE", Event_Type::IDLE},
                                   {"OnMove", Event_Type::OnMove},
                                   {"OnKeyPressed", Event_Type::OnKeyPressed}});
  // TrainFollowerClass passes Beginning or End to its branch events, according to the end of the
  // branch at which the head wagon enters; it does not pass Both.
  EnumNames::Register<Branch_Fork>({{"Both", Branch_Fork::Both},
                                    {"Beginning", Branch_Fork::Beginning},
                                    {"End", Branch_Fork::End}});
  // Each string is the key for its class and need not match the C++ name; changing one leaves the
  // old key without a class.
  engine::ComponentRegistry::Register<Bendara>("Bendara");
  engine::ComponentRegistry::Register<SimpleFollowersClass>("SimpleFollowersClass");
  engine::ComponentRegistry::Register<TrainFollowerClass>("TrainFollowerClass");
}

}  // namespace Tarnwick
