#pragma once
// Sample: makes the branches of a spline visible as railway sleepers, a flat box every
// `spacing` units across each branch, placed and turned with the distance query. Rebuilt when
// the spline is resampled.
// Depends on: splines, engine/render.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "splines/Bendara.h"

namespace Tarnwick {

class TrackSleepers : public engine::Behaviour {
 public:
  engine::Ref<Tarnwick::Bendara> spline;    // (scene) the spline; its own object's when none
  engine::Ref<engine::Mesh> mesh;           // (scene) e.g. builtin/Cube
  engine::Ref<engine::Material> material;   // (scene)
  float spacing = 1.6f;                     // drawing units between sleepers
  engine::Vector3 size{2.4f, 0.16f, 0.5f};  // across, up, along the branch

  // Sleepers for a spline built in code, with the look given (nothing without a mesh).
  static void AddTo(Tarnwick::Bendara& spline, engine::Mesh* mesh, engine::Material* material);

  void OnEnable() override;
  void Update() override;
  int sleeperCount() const { return count_; }

  template <class Archive> void Reflect(Archive& a) {
    a("spline", spline);
    a("mesh", mesh);
    a("material", material);
    a("spacing", spacing);
    a("size", size);
  }

 private:
  void OnSplineUpdated(Node*) { dirty_ = true; }
  void Build();
  bool dirty_ = true;
  int count_ = 0;
  engine::Ref<engine::GameObject> holder_;
};

}  // namespace Tarnwick
