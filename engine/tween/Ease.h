#pragma once
// Easing curves for tweens: progress 0..1 in, eased progress out (the Back curves overshoot).
// Depends on nothing.

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
};

// Eased progress for linear progress `t` in 0..1 (values outside are clamped).
float EaseValue(Ease ease, float t);

}  // namespace engine
