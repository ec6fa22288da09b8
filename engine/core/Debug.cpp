/*
 * Each call appends one shape to a shared list while recording is enabled and otherwise does
 * nothing.
 */
#include "engine/core/Debug.h"

namespace engine {

void Debug::DrawLine(Vector3 a, Vector3 b, Color c) {
  if (gizmosEnabled_) gizmos_.push_back({Gizmo::Kind::Line, a, b, c});
}
// The radius travels in the x of the second vector, so radius 2 is stored as (2, 0, 0).
void Debug::DrawSphere(Vector3 center, float r, Color c) {
  if (gizmosEnabled_) gizmos_.push_back({Gizmo::Kind::Sphere, center, {r, 0, 0}, c});
}
void Debug::DrawWireSphere(Vector3 center, float r, Color c) {
  if (gizmosEnabled_) gizmos_.push_back({Gizmo::Kind::WireSphere, center, {r, 0, 0}, c});
}
void Debug::DrawBox(Vector3 center, Vector3 size, Color c) {
  if (gizmosEnabled_) gizmos_.push_back({Gizmo::Kind::Box, center, size, c});
}
void Debug::DrawWireBox(Vector3 center, Vector3 size, Color c) {
  if (gizmosEnabled_) gizmos_.push_back({Gizmo::Kind::WireBox, center, size, c});
}

}  // namespace engine
