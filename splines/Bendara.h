#pragma once
// The component that makes a scene object a spline object. Owns the spline's BendaraData,
// resamples every branch when it starts, keeps the spline on the ground every frame while
// continuous projection is on, and draws the spline in the editor view.
#include "engine/core/Behaviour.h"
#include "splines/BendaraData.h"

namespace Tarnwick {

class Bendara : public engine::Behaviour {
 public:
  Bendara();

  Tarnwick::BendaraData BendaraData;
  // Slot for a spline copied by editing tools; nothing in the library uses it.
  static inline Tarnwick::BendaraData* CopiedBendaraData = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  // Editor-view drawing (engine::Debug gizmos): branch polylines coloured by speed, optional
  // normal/tangent helpers, node markers and projection rays. The debug overlay calls it for the
  // selected spline; it has no effect on the game.
  void OnDrawGizmosSelected() const;

  template <class Archive> void Reflect(Archive& a) { a("BendaraData", BendaraData); }
};

}  // namespace Tarnwick
