/*
 * Maps clamped linear progress to eased progress with a closed formula per curve and no state.
 * Each curve runs from 0 to 1 within float rounding; the quadratic, cubic and Back InOut curves
 * join two halves at t = 0.5.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159274f;
constexpr float kBack = 1.70158f;  // the usual 10 % overshoot
constexpr float kBackInOut = kBack * 1.525f;
}  // namespace

float EaseValue(Ease ease, float t) {
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2.0f);
    case Ease::InOutQuad: {
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * u * u;
      // Second half: t = 0.75 gives u = 0.5 and a result of 0.875.
      u -= 1.0f;
      return -0.5f * (u * (u - 2.0f) - 1.0f);
    }
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * u * u * u;
      u -= 2.0f;
      return 0.5f * (u * u * u + 2.0f);
    }
    case Ease::InBack:
      // Negative while t is below about 0.63, so the value dips first: t = 0.5 gives about -0.088.
      return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
      float u = t - 1.0f;
      return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
    }
    case Ease::InOutBack: {
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * (u * u * ((kBackInOut + 1.0f) * u - kBackInOut));
      u -= 2.0f;
      return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
    }
  }
  return t;
}

}  // namespace engine
