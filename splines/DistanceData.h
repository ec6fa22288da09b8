#pragma once
// Where a distance along a branch lands: the segment's first vertex index, the interpolated
// position (world space) and the orientation there.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Tarnwick {

struct DistanceData {
  int Index = 0;  // first vertex of the segment holding the distance
  engine::Vector3 Position;
  engine::Quaternion Rotation;

  template <class Archive> void Reflect(Archive& a) {
    a("Index", Index);
    a("Position", Position);
    a("Rotation", Rotation);
  }
};

}  // namespace Tarnwick
