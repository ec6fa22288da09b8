#pragma once
// Sample: a closed oval built in code at start, from two nodes and their handles. For a demo
// scene it can put a follower on it that goes round and round.
// Depends on: splines.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "splines/Bendara.h"

namespace Tarnwick {

class OvalShape : public engine::Behaviour {
 public:
  float Power = 20;   // handle length, drawing units
  float Radius = 20;  // half the oval's width, drawing units
  // (scene, optional) an object that follows the oval.
  engine::Ref<engine::GameObject> Follower;
  float FollowerSpeed = 10;  // units per second at vertex speed 100
  // (scene, optional) the look of the sleepers that show the track.
  engine::Ref<engine::Mesh> TrackMesh;
  engine::Ref<engine::Material> TrackMaterial;
  // (scene, optional) where the oval's spline object is made; a demo moves it to fit its yard.
  engine::Vector3 Origin{-10, 0, 0};

  void Start() override;
  Tarnwick::BendaraData* Oval() const;

  template <class Archive> void Reflect(Archive& a) {
    a("Power", Power);
    a("Radius", Radius);
    a("Follower", Follower);
    a("FollowerSpeed", FollowerSpeed);
    a("TrackMesh", TrackMesh);
    a("TrackMaterial", TrackMaterial);
    a("Origin", Origin);
  }

 private:
  engine::Ref<Tarnwick::Bendara> oval_;
};

}  // namespace Tarnwick
