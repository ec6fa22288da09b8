#pragma once
// Editor-view drawing: lines, spheres and boxes drawn during a frame are kept for that frame and
// shown by the debug overlay. (Logging is engine/core/Log.h.)
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Gizmo {
  enum class Kind { Line, Sphere, WireSphere, Box, WireBox };
  Kind kind;
  Vector3 a, b;  // line ends, or centre and size (box) / (radius, 0, 0) (sphere)
  Color color;
};

class Debug {
 public:
  static void DrawLine(Vector3 a, Vector3 b, Color color = Color::white());
  static void DrawSphere(Vector3 center, float radius, Color color = Color::white());
  static void DrawWireSphere(Vector3 center, float radius, Color color = Color::white());
  static void DrawBox(Vector3 center, Vector3 size, Color color = Color::white());
  static void DrawWireBox(Vector3 center, Vector3 size, Color color = Color::white());
  // This frame's gizmos (cleared by the Runtime at the start of each frame).
  static const std::vector<Gizmo>& Gizmos() { return gizmos_; }
  static void ClearGizmos() { gizmos_.clear(); }
  // Drawing is recorded only while enabled (the overlay is on, or a test asks for it).
  static void SetGizmosEnabled(bool on) { gizmosEnabled_ = on; }
  static bool gizmosEnabled() { return gizmosEnabled_; }

 private:
  static inline std::vector<Gizmo> gizmos_;
  static inline bool gizmosEnabled_ = true;
};

}  // namespace engine
