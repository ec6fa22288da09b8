#pragma once
// Scalar helpers shared by the math types. All arithmetic is 32-bit float on purpose:
// the game's feel (recognition costs, spline sampling) is tuned to single precision.
#include <algorithm>
#include <cmath>

namespace engine::Mathf {

inline constexpr float PI = 3.14159274f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.401298e-45f;
// Two points are equal below this squared distance (the single-precision square of 1e-5).
inline constexpr float kSqrPointEpsilon = 9.9999994e-11f;
// Vectors of length at most this normalise to zero.
inline constexpr float kNormalizeEpsilon = 1e-5f;

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) {
  return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
inline float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
inline int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
inline int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }

}  // namespace engine::Mathf
