// Morph curves: key interpolation, ends held, monotone smooth segments.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/AnimationCurve.h"

namespace {

using engine::AnimationCurve;
using Mode = AnimationCurve::TangentMode;

// Each row gives a curve, a time and the expected value. For the smoothstep row, 3 * 0.25² - 2 *
// 0.25³ = 0.1875 - 0.03125 = 0.15625; for the "any range" row, time 2 is halfway from 1 to 3, so
// the value is halfway from 2 to 6.
TEST(AnimationCurveTest, EvaluatesKeysAndHoldsTheEnds) {
  const struct {
    AnimationCurve curve;
    float time, value;
    const char* why;
  } cases[] = {
      {AnimationCurve::Linear(0, 0, 1, 1), 0.25f, 0.25f, "linear inside"},
      {AnimationCurve::Linear(0, 0, 1, 1), -1, 0, "held before the first key"},
      {AnimationCurve::Linear(0, 0, 1, 1), 2, 1, "held after the last key"},
      {AnimationCurve::Linear(1, 2, 3, 6), 2, 4, "any range"},
      {AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f, "smooth and symmetric"},
      {AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f, "flat ends: smoothstep"},
      {AnimationCurve({{1, 1}, {0, 0}}, Mode::Linear), 0.5f, 0.5f, "unsorted keys"},
      {AnimationCurve({{0.5f, 3}}, Mode::Smooth), 0.1f, 3, "a single key is constant"},
      {AnimationCurve({}, Mode::Smooth), 0.5f, 0, "no key reads 0"},
      {AnimationCurve::Linear(0, 0, 1, 1), std::numeric_limits<float>::quiet_NaN(), 0,
       "NaN time: the start"},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-6f) << c.why;
}

TEST(AnimationCurveTest, SmoothCurveThroughMonotoneKeysStaysMonotone) {
  // An overshooting spline would move a morph backwards; the limited tangents must not.
  AnimationCurve curve({{0, 0}, {0.1f, 0.6f}, {0.2f, 0.65f}, {1, 1}}, Mode::Smooth);
  // The slopes between keys fall from 6 to 0.5, the kind of bend where an unlimited spline
  // overshoots. A thousand small steps compare each value with the one before, allowing 1e-6 for
  // rounding.
  float previous = curve.Evaluate(0);
  for (int i = 1; i <= 1000; ++i) {
    float v = curve.Evaluate(static_cast<float>(i) / 1000);
    EXPECT_GE(v, previous - 1e-6f) << "at " << i / 1000.0;
    previous = v;
  }
  // Limiting the tangents must not move the curve off its keys.
  EXPECT_NEAR(curve.Evaluate(0.1f), 0.6f, 1e-6f);
  EXPECT_NEAR(curve.Evaluate(1), 1, 1e-6f);
}

}  // namespace
