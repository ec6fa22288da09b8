/*
 * Ties text names to the sample component types and to those of their methods that scene controls
 * can call. It is one flat list: a component comes first, followed by its callable methods.
 */
#include "splines/samples/SplineSampleComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "splines/samples/APITest.h"
#include "splines/samples/CharacterAnimation.h"
#include "splines/samples/FollowerEventMethods.h"
#include "splines/samples/JumpToSpline.h"
#include "splines/samples/KeyboardUI.h"
#include "splines/samples/OvalShape.h"
#include "splines/samples/TrackSleepers.h"

namespace Tarnwick {

void RegisterSplineSampleComponents() {
  using engine::ComponentRegistry;
  // Scene files refer to a component by this string, so changing it breaks scenes that use the old
  // name, while the C++ class can be renamed freely.
  ComponentRegistry::Register<APITest>("APITest");
  ComponentRegistry::Register<OvalShape>("OvalShape");
  ComponentRegistry::Register<FollowerEventMethods>("FollowerEventMethods");
  // The methods of this class take an int, a bool, a float or nothing, and the argument type comes
  // from the member pointer. A change of signature therefore also changes what a control must
  // supply.
  ComponentRegistry::RegisterMethod<FollowerEventMethods>("SelectFollower",
                                                          &FollowerEventMethods::SelectFollower);
  ComponentRegistry::RegisterMethod<FollowerEventMethods>("MoveStopFollower",
                                                          &FollowerEventMethods::MoveStopFollower);
  ComponentRegistry::RegisterMethod<FollowerEventMethods>("SetSpeed",
                                                          &FollowerEventMethods::SetSpeed);
  ComponentRegistry::RegisterMethod<FollowerEventMethods>("SetDistance",
                                                          &FollowerEventMethods::SetDistance);
  ComponentRegistry::RegisterMethod<FollowerEventMethods>("GoToNewBranch",
                                                          &FollowerEventMethods::GoToNewBranch);
  ComponentRegistry::RegisterMethod<FollowerEventMethods>("Test", &FollowerEventMethods::Test);
  // No methods are listed for this one, since its input arrives through the pointer handlers.
  ComponentRegistry::Register<KeyboardUI>("KeyboardUI");
  ComponentRegistry::Register<CharacterAnimation>("CharacterAnimation");
  ComponentRegistry::RegisterMethod<CharacterAnimation>("Run", &CharacterAnimation::Run);
  ComponentRegistry::RegisterMethod<CharacterAnimation>("Idle", &CharacterAnimation::Idle);
  ComponentRegistry::Register<TrackSleepers>("TrackSleepers");
  ComponentRegistry::Register<JumpToSpline>("JumpToSpline");
  ComponentRegistry::RegisterMethod<JumpToSpline>("MoveToGate", &JumpToSpline::MoveToGate);
}

}  // namespace Tarnwick
