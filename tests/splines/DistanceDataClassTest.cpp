// The distance query: which segment a distance falls in, and the blend within it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "splines/DistanceDataClass.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using Tarnwick::Branch;
using Tarnwick::DistanceDataClass;

// The segment by its definition: the last start index whose distance does not exceed d.
int LinearIndex(const std::vector<float>& d, float x) {
  // Stays 0 when no start qualifies, which covers negative distances, NaN and an empty list.
  int i = 0;
  // The bound leaves out the last vertex, since no segment starts there. For HandBranch at
  // distance 4, j reaches 5, where the distance is 4, so the answer is 5 and not 6.
  for (int j = 0; j + 2 <= static_cast<int>(d.size()); ++j)
    if (d[j] <= x) i = j;
  return i;
}

// Straight along x with a repeated vertex (zero-length segments) in the middle and at the end.
Branch HandBranch() {
  Branch b;
  b.Vertices = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {3, 0, 0}, {4, 0, 0}, {4, 0, 0}};
  // Vertices 1 to 3 share distance 1, and 5 and 6 share distance 4. Each vertex is turned 30
  // degrees further than the one before, so the rotation tells apart vertices that lie on the same
  // spot.
  b.VerticesDistance = {0, 1, 1, 1, 3, 4, 4};
  for (std::size_t i = 0; i < b.Vertices.size(); ++i)
    b.VerticesRotation.push_back(Quaternion::Euler(0, 30.0f * i, 0));
  b.Length = 4;
  return b;
}

TEST(DistanceData, SegmentIsTheLastStartNotPastTheDistance) {
  const Branch b = HandBranch();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float d;
    int index;
    const char* why;
  } cases[] = {
      {-1, 0, "before the start: none qualifies, so the first segment"},
      {nan, 0, "NaN exceeds nothing and is exceeded by nothing"},
      {-inf, 0, "minus infinity"},
      {0, 0, "the first vertex"},
      {0.5f, 0, "inside the first segment"},
      {1, 3, "repeated distances: the last of the run"},
      {2, 3, "after the run of repeats"},
      {3.5f, 4, "inside a later segment"},
      {4, 5, "the end: the last segment start, never the last vertex"},
      {9, 5, "past the end"},
      {inf, 5, "infinity"},
  };
  // The reference is checked against the same table, so the sweep below rests on a definition that
  // has itself been tested.
  for (const Case& c : cases) {
    EXPECT_EQ(DistanceDataClass::DataExtraction(b, c.d).Index, c.index) << c.why;
    EXPECT_EQ(LinearIndex(b.VerticesDistance, c.d), c.index) << c.why;
  }
  // A dense sweep over a branch with uneven segments agrees with the definition everywhere.
  Branch dense;
  float acc = 0;
  for (int i = 0; i < 300; ++i) {
    dense.Vertices.push_back({acc, 0, 0});
    dense.VerticesDistance.push_back(acc);
    // Adds nothing whenever i is a multiple of 7 or 5, otherwise 0.1 to 0.4, so repeated distances
    // are scattered among segments of different lengths.
    acc += (i % 7 == 0) ? 0.0f : 0.1f * (i % 5);
  }
  // The sweep starts before the branch and ends past it, so both clamps are covered along with the
  // inside.
  for (float x = -0.5f; x < acc + 0.5f; x += 0.013f)
    ASSERT_EQ(DistanceDataClass::DataExtraction(dense, x).Index,
              LinearIndex(dense.VerticesDistance, x))
        << x;
}

// Distance 2 is halfway through segment 3, which runs from 1 to 3, so the rotation lies halfway
// between 90 and 120 degrees, at 105. At 4 and beyond the last segment has no length, and the
// result is its start, vertex 5, at 150 degrees.
TEST(DistanceData, PositionAndRotationBlendWithinTheSegment) {
  const Branch b = HandBranch();
  struct Case {
    float d;
    Vector3 position;
    Quaternion rotation;
    const char* why;
  } cases[] = {
      {0.25f, {0.25f, 0, 0}, Quaternion::Euler(0, 7.5f, 0), "a quarter into the first segment"},
      {-3, {0, 0, 0}, Quaternion::Euler(0, 0, 0), "clamped onto the first vertex"},
      {2, {2, 0, 0}, Quaternion::Euler(0, 105, 0), "halfway along segment 3"},
      {4,
       {4, 0, 0},
       Quaternion::Euler(0, 150, 0),
       "zero-length last segment: its start, no division"},
      {7, {4, 0, 0}, Quaternion::Euler(0, 150, 0), "past the end: rests on the end"},
  };
  for (const Case& c : cases) {
    Tarnwick::DistanceData at = DistanceDataClass::DataExtraction(b, c.d);
    EXPECT_NEAR(at.Position.x, c.position.x, 1e-6f) << c.why;
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(at.Rotation, c.rotation)), 1.0f, 1e-5f) << c.why;
    EXPECT_NEAR(Quaternion::Dot(at.Rotation, at.Rotation), 1.0f, 1e-5f) << "normalised: " << c.why;
  }
}

TEST(DistanceData, ShortBranchesGiveWhatTheyHave) {
  Branch none;
  EXPECT_EQ(DistanceDataClass::DataExtraction(none, 1).Position, Vector3{});
  Branch one;
  one.Vertices = {{2, 3, 4}};
  one.VerticesDistance = {0};
  Tarnwick::DistanceData at = DistanceDataClass::DataExtraction(one, 5);
  EXPECT_EQ(at.Index, 0);
  EXPECT_EQ(at.Position, (Vector3{2, 3, 4}));
  // Lists of unequal length: only the vertices that have a distance count.
  Branch uneven = HandBranch();
  // Seven vertices but three distances leave two segments, starting at 0 and 1, so a distance far
  // past the end gives index 1.
  uneven.VerticesDistance.resize(3);
  EXPECT_EQ(DistanceDataClass::DataExtraction(uneven, 100).Index, 1);
}

}  // namespace
