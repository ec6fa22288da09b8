/*
 * Pins down the numeric conventions of the vector, quaternion and matrix types: equality
 * tolerance, rotation order, and results for degenerate input such as zero-length directions or
 * flat scales.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"

using namespace engine;

TEST(Math, PointEqualityUsesSquaredDistanceBelowOneE5Squared) {
  // Squared distances are compared with 1e-10: a gap of 1e-6 gives 1e-12 and counts as equal,
  // while 1e-4 gives 1e-8 and does not.
  EXPECT_EQ(Vector2(0, 0), Vector2(1e-6f, 0));
  EXPECT_NE(Vector2(0, 0), Vector2(1e-4f, 0));
  EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3 + 5e-6f));
  EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3 + 2e-5f));
}

TEST(Math, TinyVectorsNormaliseToZero) {
  // ExactlyEquals is needed because == would also accept a tiny leftover vector as zero. The
  // cut-off lies between lengths 1e-5 and 2e-5.
  EXPECT_TRUE(Vector3(1e-5f, 0, 0).normalized().ExactlyEquals({0, 0, 0}));
  EXPECT_NEAR(Vector3(2e-5f, 0, 0).normalized().x, 1.0f, 1e-6f);
  EXPECT_TRUE(Vector2(0, 1e-6f).normalized().ExactlyEquals({0, 0}));
}

TEST(Math, EulerAppliesZThenXThenY) {
  // z 90 takes x to y; then x 90 takes y to z; then y 90 takes z to x.
  Vector3 v = Quaternion::Euler(90, 90, 90) * Vector3(1, 0, 0);
  EXPECT_NEAR(v.x, 1, 1e-5f);
  EXPECT_NEAR(v.y, 0, 1e-5f);
  EXPECT_NEAR(v.z, 0, 1e-5f);
  // Angles well away from x = 90, where y and z turn about the same axis and could not be told
  // apart.
  Quaternion q = Quaternion::Euler(30, 40, 50);
  Vector3 e = q.eulerAngles();
  EXPECT_NEAR(e.x, 30, 1e-3f);
  EXPECT_NEAR(e.y, 40, 1e-3f);
  EXPECT_NEAR(e.z, 50, 1e-3f);
}

TEST(Math, LookRotationPointsForwardWithUpKept) {
  Quaternion q = Quaternion::LookRotation({1, 0, 0});
  Vector3 f = q * Vector3::forward(), u = q * Vector3::up();
  EXPECT_NEAR(f.x, 1, 1e-5f);
  EXPECT_NEAR(u.y, 1, 1e-5f);
  // A zero direction has no heading, so the result is no rotation.
  EXPECT_TRUE(Quaternion::LookRotation({0, 0, 0}) == Quaternion::identity());
}

TEST(Math, RotationLerpIsNormalisedAndTakesTheShortArc) {
  Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
  Quaternion m = Quaternion::Lerp(a, b, 0.5f);
  float len = std::sqrt(Quaternion::Dot(m, m));
  // Plain blending halfway would give a length of about 0.924, so this shows the result is
  // rescaled.
  EXPECT_NEAR(len, 1.0f, 1e-6f);
  EXPECT_NEAR(m.eulerAngles().y, 45.0f, 1e-3f);
  // The negated quaternion is the same rotation. Blended without flipping its sign, the midpoint
  // would go the long way round to 225 degrees instead of 45.
  Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_NEAR(Quaternion::Lerp(a, negB, 0.5f).eulerAngles().y, 45.0f, 1e-3f);
}

TEST(Math, TrsInverseRoundTrips) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
  Vector3 p{0.5f, -1, 2};
  Vector3 back = m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p));
  EXPECT_NEAR(back.x, p.x, 1e-4f);
  EXPECT_NEAR(back.y, p.y, 1e-4f);
  EXPECT_NEAR(back.z, p.z, 1e-4f);
  // A scale of 0 can't be undone; its inverse sends the point exactly to the origin instead of
  // giving infinities or NaN.
  EXPECT_TRUE(
      Matrix4x4::Scale({0, 1, 1}).inverse().MultiplyPoint3x4({1, 1, 1}).ExactlyEquals({0, 0, 0}));
}
