#pragma once
// Sample: builds a small forked network in code with the building operations, at start. Two
// paths leave a fork at n2 and meet again at n4. For a demo scene it can also put a follower and
// a keyboard train on the network (the objects named below).
// Depends on: splines.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "splines/Bendara.h"

namespace Tarnwick {

class KeyboardUI;

class APITest : public engine::Behaviour {
 public:
  // (scene, optional) an object that rides the network as a random follower.
  engine::Ref<engine::GameObject> RandomFollower;
  float RandomFollowerSpeed = 12;  // units per second at vertex speed 100
  // (scene, optional) wagons of a keyboard train on branch 0, the last one leading.
  std::vector<engine::Ref<engine::GameObject>> TrainWagons;
  float TrainSpeed = 14;        // units per second at vertex speed 100
  float TrainWagonSpacing = 4;  // drawing units between wagons
  // (scene, optional) shows the keys of the network's keyboard train.
  engine::Ref<Tarnwick::KeyboardUI> KeyboardKeys;
  // (scene, optional) the look of the sleepers that show the track.
  engine::Ref<engine::Mesh> TrackMesh;
  engine::Ref<engine::Material> TrackMaterial;
  // (scene, optional) where the network's spline object is made; a demo moves it to fit its yard.
  engine::Vector3 Origin{60, 0, 0};

  void Start() override;
  // The network's data once built, or null.
  Tarnwick::BendaraData* Network() const;

  template <class Archive> void Reflect(Archive& a) {
    a("RandomFollower", RandomFollower);
    a("RandomFollowerSpeed", RandomFollowerSpeed);
    a("TrainWagons", TrainWagons);
    a("TrainSpeed", TrainSpeed);
    a("TrainWagonSpacing", TrainWagonSpacing);
    a("KeyboardKeys", KeyboardKeys);
    a("TrackMesh", TrackMesh);
    a("TrackMaterial", TrackMaterial);
    a("Origin", Origin);
  }

 private:
  engine::Ref<Tarnwick::Bendara> network_;
};

}  // namespace Tarnwick
