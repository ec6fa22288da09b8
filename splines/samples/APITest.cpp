/*
 * Builds the demo network in a fixed order: spline object, nodes, the branches that share them,
 * then the handles, and after that the optional sleepers, follower, train and key display.
 * Branches meet because the same node pointer is added to each, which puts n2, b and n4 in two
 * branches apiece.
 */
#include "splines/samples/APITest.h"

#include "splines/BendaraAPI.h"
#include "splines/TrainFollowerClass.h"
#include "splines/samples/KeyboardUI.h"
#include "splines/samples/TrackSleepers.h"

namespace Tarnwick {

using engine::Vector3;

void APITest::Start() {
  using API = BendaraAPI;
  BendaraData& data = *API::Bendara_Create(Origin);
  network_ = data.Bendara;
  auto node = [&data](Vector3 p) { return API::Node_Create(data, p, SpaceType::Local); };
  NodePtr n1 = node({-20, 0, 0}), n2 = node({10, 0, 0}), n3 = node({30, 0, 10}),
          n4 = node({80, 0, 10});
  const int main = API::Branch_Create(data);
  for (const NodePtr& n : {n1, n2, n3, n4}) API::Branch_Add_Node_End(data, main, n);

  // Adding n2 to a second branch splits the first at n2: the network forks there.
  NodePtr a = node({30, 0, -10}), b = node({80, 0, -10});
  const int lower = API::Branch_Create(data);
  for (const NodePtr& n : {n2, a, b}) API::Branch_Add_Node_End(data, lower, n);

  // The join from b to n4, its last node's handles turned to face the upper path.
  const int join = API::Branch_Create(data);
  API::Branch_Add_Node_End(data, join, b);
  API::Branch_Add_Node_End(data, join, n4);
  API::Node_FlipHandles(data, join, 1);

  for (const NodePtr& n : {n1, n2, n3, a})
    API::Node_Handles_Set_Position(data, n, {-5, 0, 0}, {5, 0, 0}, SpaceType::Local, true);
  // The join links two points with the same x that lie 20 apart in z, so its ends get handles of
  // 15 instead of 5 to round the turn.
  for (const NodePtr& n : {n4, b})
    API::Node_Handles_Set_Position(data, n, {-15, 0, 0}, {15, 0, 0}, SpaceType::Local, true);

  TrackSleepers::AddTo(*data.Bendara, TrackMesh.get(), TrackMaterial.get());
  if (engine::GameObject* rider = RandomFollower.get()) {
    FollowerPtr f = API::Follower_Create(data);
    f->FollowerGO = rider;
    f->Speed = RandomFollowerSpeed;
  }
  if (!TrainWagons.empty()) {
    auto* train = data.Bendara->gameObject()->AddComponent<TrainFollowerClass>();
    train->BendaraData = data.Bendara;
    // Train is an optional that the component fills with defaults when enabled without one.
    // Dereferencing it here relies on AddComponent having enabled the component already.
    train->Train->_BranchKey = main;
    train->Train->_FollowerAnimation = FollowerAnimation::Keyboard;
    train->Train->Speed = TrainSpeed;
    train->Train->TimeToReachFullSpeed = 1;
    float distance = 0;
    for (const auto& go : TrainWagons) {
      Follower wagon;
      wagon._BranchKey = main;
      wagon.FollowerGO = go;
      // With a spacing of 4, three wagons start at 0, 4 and 8, so the last in the list is furthest
      // along the branch and leads when the train goes forward.
      wagon.Distance = distance;
      distance += TrainWagonSpacing;
      train->Train->Wagons.push_back(wagon);
    }
  }
  if (KeyboardUI* keys = KeyboardKeys.get()) keys->bendara = data.Bendara;
}

Tarnwick::BendaraData* APITest::Network() const {
  Tarnwick::Bendara* spline = network_.get();
  return spline ? &spline->BendaraData : nullptr;
}

}  // namespace Tarnwick
