#pragma once
// Raycasts against the colliders of the open scenes, on a Bullet collision world (broadphase and
// ray tests only; nothing is simulated). Colliders follow their transforms: every query first
// syncs the world with the colliders' current poses, scales, sizes and active state.
#include <limits>

#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int AllLayers = ~0;
  static constexpr int DefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Rays longer than this are cut to it (Bullet needs a finite end point), drawing units.
  static constexpr float kMaxRayLength = 1e6f;

  // Closest hit of the ray from `origin` along `direction` (normalised here) within
  // `maxDistance`, against colliders whose object layer is in `layerMask`. A ray that starts
  // inside a box or sphere does not hit it. False (and `hit` untouched) when nothing is hit or
  // the direction is zero.
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      RaycastHit& hit);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers) {
    return Raycast(origin, direction, maxDistance, layerMask, hit);
  }
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                      int layerMask = DefaultRaycastLayers) {
    RaycastHit ignored;
    return Raycast(origin, direction, maxDistance, layerMask, ignored);
  }

  // Brings the collision world up to date with the colliders (done by every query).
  static void SyncTransforms();
  // Colliders currently in the collision world (after the last sync).
  static int colliderCount();
};

}  // namespace engine
