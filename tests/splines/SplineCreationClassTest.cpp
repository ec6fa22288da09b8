// Curve sampling: vertex positions, distances, tangents, normals, rotations, speeds, degenerate
// segments, smoothness limits, closed and one-node branches, and projection onto colliders.
#include "splines/SplineCreationClass.h"

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "tests/splines/SplineWorld.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using Tarnwick::Branch;
using Tarnwick::NodeType;
using Tarnwick::Switch;

// Checks the sampler by building small branches, sampling them and comparing the resulting lists
// with values worked out by hand. Pair builds a two-node branch under key 0 and keeps its nodes in
// the fixture; Sample runs the sampler on one key, checks that the lists agree with each other and
// returns the stored branch. Nodes and smoothness must be set before Sample, since the lists
// change only when the sampler runs. A derived fixture adds a box to project onto.
class Sampling : public SplineWorld {
 protected:
  // B at the origin and A at (3, 0, 0), handles one unit towards each other unless given.
  int Pair(NodeType bType, NodeType aType, int smoothness, Vector3 bH2 = {1, 0, 0},
           Vector3 aH1 = {-1, 0, 0}) {
    data->SplineSettings.Smoothness = smoothness;
    // The default handles are a third of the 3-unit chord, which puts the control points at x = 0,
    // 1, 2, 3. The cubic then reduces to x = 3t, so even steps of t give even spacing.
    b = MakeNode({0, 0, 0}, -bH2, bH2, bType);
    a = MakeNode({3, 0, 0}, aH1, -aH1, aType);
    return AddBranch(0, {b, a});
  }
  // Returns a reference into the branch dictionary, not a snapshot. Sampling the same key again
  // changes what an earlier reference shows, so copy a value that must outlive the next call.
  const Branch& Sample(int key = 0) {
    Sampler::UpdateBranch(*data, key);
    ExpectSamplesConsistent(BranchAt(key));
    return BranchAt(key);
  }
  NodePtr b, a;
};

TEST_F(Sampling, BrokenPairWithHandlesOnTheChordIsAStraightEvenLine) {
  // The comma operator runs Pair first and binds the reference to Sample's result, so the branch
  // exists before it is sampled.
  const Branch& br = (Pair(NodeType::Broken, NodeType::Broken, 4), Sample());
  ASSERT_EQ(br.Vertices.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    ExpectVec(br.Vertices[i], {float(i), 0, 0});
    EXPECT_NEAR(br.VerticesDistance[i], float(i), 1e-5f);
    ExpectVec(br.Tangents[i], {1, 0, 0});
    ExpectVec(br.Normals[i], {0, 1, 0});
    ExpectVec(br.VerticesRotation[i] * Vector3::forward(), {1, 0, 0});
    ExpectVec(br.VerticesRotation[i] * Vector3::up(), {0, 1, 0});
  }
  EXPECT_NEAR(br.Length, 3, 1e-5f);
  ExpectVec(b->Tangent, {1, 0, 0});
  ExpectVec(a->Normal, {0, 1, 0});
}

TEST_F(Sampling, ZeroHandlesFollowTheCubicAndFallBackToTheChordAtTheEnds) {
  // With zero handles the control points sit at x = 0, 0, 3, 3. At t = 1/3 that gives 1 - 0.2222 =
  // 0.7778, and at t = 2/3 it gives 4 - 1.7778 = 2.2222.
  const Branch& br = (Pair(NodeType::Broken, NodeType::Broken, 4, {}, {}), Sample());
  const float xs[] = {0, 0.7778f, 2.2222f, 3};  // 9t^2 - 6t^3 scaled to the chord
  ASSERT_EQ(br.Vertices.size(), 4u);
  for (int i = 0; i < 4; ++i) ExpectVec(br.Vertices[i], {xs[i], 0, 0});
  // The derivative 18t - 18t^2 vanishes at t = 0 and t = 1, so the end tangents cannot come from
  // the curve and must take the chord's direction.
  ExpectVec(br.Tangents.front(), {1, 0, 0});
  ExpectVec(br.Tangents.back(), {1, 0, 0});
}

TEST_F(Sampling, SegmentsTouchingAFreeNodeAreSampledAtTheirEndsOnly) {
  for (int smoothness : {0, 4, 20}) {
    // Every pass adds key 0 again, so the previous pass's branch has to go first.
    data->DictBranches.Clear();
    const Branch& br =
        (Pair(NodeType::Free, NodeType::Broken, smoothness, {0, 5, 0}, {0, 5, 0}), Sample());
    // The handles point 5 units off the chord and would bend a cubic, so two vertices on the chord
    // show that they are ignored. The count also holds at smoothness 0, where a Broken pair gets
    // no vertices.
    ASSERT_EQ(br.Vertices.size(), 2u) << "smoothness " << smoothness;
    ExpectVec(br.Vertices[0], {0, 0, 0});
    ExpectVec(br.Vertices[1], {3, 0, 0});
  }
}

TEST_F(Sampling, VertexCountsOfOpenAndClosedBranches) {
  data->SplineSettings.Smoothness = 20;
  AddBranch(
      0, {MakeNode({0, 0, 0}, {-1, 0, 0}, {1, 0, 0}), MakeNode({10, 0, 0}, {-1, 0, 0}, {1, 0, 0}),
          MakeNode({10, 0, 10}, {0, 0, -1}, {0, 0, 1})});
  // Neighbouring segments share a vertex: 2 segments of 20 samples give 40 - 1 = 39. Closing adds
  // a third segment, 60 - 2 = 58, and the last vertex repeats the first instead of being dropped.
  EXPECT_EQ(Sample().Vertices.size(), 39u);
  BranchAt(0).Close = true;
  const Branch& closed = Sample();
  ASSERT_EQ(closed.Vertices.size(), 58u);
  ExpectVec(closed.Vertices.back(), closed.Vertices.front());
}

TEST_F(Sampling, SpeedAndRollAreInterpolatedBetweenNodes) {
  Pair(NodeType::Broken, NodeType::Broken, 3);
  b->SharedNodeData->Speed = 0;
  a->SharedNodeData->Speed = 100;
  a->NormalAngle = 90;
  const Branch& br = Sample();
  ASSERT_EQ(br.Speed.size(), 3u);
  EXPECT_FLOAT_EQ(br.Speed[0], 0);
  EXPECT_FLOAT_EQ(br.Speed[1], 50);
  EXPECT_FLOAT_EQ(br.Speed[2], 100);
  ExpectVec(br.Normals[0], {0, 1, 0});
  // Halfway between rolls of 0 and 90 degrees the roll is 45, which turns +Y towards +Z about the
  // +X tangent and gives 0.7071 on both axes.
  ExpectVec(br.Normals[1], {0, 0.70710677f, 0.70710677f});
  ExpectVec(br.Normals[2], {0, 0, 1});
}

TEST_F(Sampling, NormalsFollowTheSplineObjectsReferenceAxis) {
  spline->transform()->SetRotation(Quaternion::Euler(90, 0, 0));  // local +Y points along world +Z
  Pair(NodeType::Broken, NodeType::Broken, 3);
  // Place the nodes in world space again: they are children of the turned spline object.
  b->Point->SetPosition({0, 0, 0});
  a->Point->SetPosition({3, 0, 0});
  b->Point2->SetPosition({1, 0, 0});
  a->Point1->SetPosition({2, 0, 0});
  struct Case {
    Tarnwick::RefAxis axis;
    Vector3 normal;
  };
  // The 90 degree turn about X sends local Z to world -Y. Local X still runs along the track, so
  // it has no part perpendicular to the tangent and the normal is zero.
  for (Case c : {Case{Tarnwick::RefAxis::Y, {0, 0, 1}}, Case{Tarnwick::RefAxis::Z, {0, -1, 0}},
                 Case{Tarnwick::RefAxis::X, {0, 0, 0}}}) {
    data->SplineSettings.ReferenceAxis = c.axis;
    const Branch& br = Sample();
    for (Vector3 n : br.Normals) ExpectVec(n, c.normal);
  }
}

TEST_F(Sampling, CoincidentNodesGiveZeroTangentsAndNormalsAndNoLength) {
  data->SplineSettings.Smoothness = 5;
  // Two separate nodes on one spot (neither is in a branch yet, so the second is not merged).
  AddBranch(0, {MakeNode({2, 2, 2}), MakeNode({2, 2, 2})});
  const Branch& br = Sample();
  // A segment without length still yields all its samples, which keeps the lists equally long. Its
  // directions must be plain zeros, not the result of dividing by a zero length.
  ASSERT_EQ(br.Vertices.size(), 5u);
  EXPECT_EQ(br.Length, 0);
  for (std::size_t i = 0; i < br.Vertices.size(); ++i) {
    ExpectVec(br.Tangents[i], {0, 0, 0});
    ExpectVec(br.Normals[i], {0, 0, 0});
  }
}

TEST_F(Sampling, SmoothnessOneAndBelowAndOneNodeBranches) {
  Pair(NodeType::Broken, NodeType::Broken, 1);
  ASSERT_EQ(Sample().Vertices.size(), 1u);
  ExpectVec(BranchAt(0).Vertices[0], {0, 0, 0});
  data->SplineSettings.Smoothness = 0;
  EXPECT_TRUE(Sample().Vertices.empty());
  data->SplineSettings.Smoothness = -3;
  EXPECT_TRUE(Sample().Vertices.empty());

  data->SplineSettings.Smoothness = 20;
  NodePtr loop = MakeNode({5, 0, 0}, {-1, 0, -1}, {1, 0, -1}, NodeType::Broken);
  AddBranch(7, {loop});
  EXPECT_TRUE(Sample(7).Vertices.empty()) << "open one-node branch";
  BranchAt(7).Close = true;
  const Branch& closed = Sample(7);
  // One fewer than the 1 * 19 + 1 = 20 that the closed count above would suggest for a single
  // segment, though the loop still ends on its node.
  ASSERT_EQ(closed.Vertices.size(), 19u);
  ExpectVec(closed.Vertices.back(), {5, 0, 0});
  EXPECT_GT(closed.Length, 0);

  AddBranch(8, {}, true);
  EXPECT_TRUE(Sample(8).Vertices.empty()) << "closed branch without nodes";
}

TEST_F(Sampling, SmoothNodeIsMirroredAfterItsFirstSampling) {
  Pair(NodeType::Broken, NodeType::Smooth, 3);
  a->Point1->SetLocalPosition({-1, 1, 0});  // not the mirror of the second handle (1, 0, 0)
  a->Point2->SetLocalPosition({1, 0, 0});
  // Copied by value, because the next Sample refills the list. The raised handle lifts the
  // midpoint to 3 * 0.5 * 0.25 * 1 = 0.375; after mirroring, the second pass lies flat at x = 1.5.
  const Vector3 first = Sample().Vertices[1];
  ExpectVec(a->Point1->localPosition(), {-1, 0, 0});
  const Vector3 second = Sample().Vertices[1];
  EXPECT_GT(first.y, 0.1f) << "first sampling used the handle where it stood";
  ExpectVec(second, {1.5f, 0, 0});
}

TEST_F(Sampling, UpdateEventsAndMissingKeys) {
  Sampler::UpdateAllBranches(*data);
  ASSERT_EQ(updates.size(), 1u) << "raised without branches";
  EXPECT_EQ(updates[0], nullptr);

  Pair(NodeType::Broken, NodeType::Broken, 4);
  Sample();
  const std::size_t before = BranchAt(0).Vertices.size();
  // Drops the events raised so far, so the empty list below speaks only for the missing key 42.
  updates.clear();
  Sampler::UpdateBranch(*data, 42);
  EXPECT_EQ(BranchAt(0).Vertices.size(), before);
  EXPECT_TRUE(updates.empty());

  Sampler::UpdateNodeBranch(*data, a);
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0], a.get());
}

class Projecting : public Sampling {
 protected:
  void SetUp() override {
    Sampling::SetUp();
    GameObject* ground = Create("Ground");
    ground->transform()->SetPosition({0, -5, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {4, 2, 4};  // top at y = -4, x in [-2, 2]
  }
};

TEST_F(Projecting, NodesAndHandlesDropOntoTheGroundBelow) {
  // The offset is kept above the surface hit: the top at -4 plus 0.5 gives the expected height of
  // -3.5.
  data->Projection.RaysOffset = 0.5f;
  data->Projection.HandlesProjection = Switch::On;
  data->Projection.Projection_Normals = Switch::On;
  data->SplineSettings.Smoothness = 3;
  NodePtr over = MakeNode({0, 3, 0}, {-1, 1, 0}, {1, -1, 0}, NodeType::Smooth);
  NodePtr beside = MakeNode({10, 3, 0}, {-1, 0, 0}, {1, 0, 0}, NodeType::Broken);
  AddBranch(0, {over, beside});
  Sampler::ProjectSpline(*data);
  ExpectVec(over->Point->position(), {0, -3.5f, 0});
  ExpectVec(over->Point1->position(), {-1, -3.5f, 0});
  // Handles started one unit above and below their node. Each lands at the same height as the
  // node, so only the sideways part of the local offset is left.
  ExpectVec(over->Point2->localPosition(), {1, 0, 0});
  ExpectVec(beside->Point->position(), {10, 3, 0}, 1e-4f, "no ground below");
  ExpectVec(BranchAt(0).Normals.front(), {0, 1, 0});
  EXPECT_EQ(BranchAt(0).Vertices.size(), 3u);
  ASSERT_FALSE(updates.empty());
  EXPECT_EQ(updates.back(), nullptr);
}

// Rotations are worked out several samples at a time; each must still be exactly the look
// rotation of its tangent and normal, whichever way the track heads, rolls or climbs.
TEST_F(Sampling, EveryRotationIsExactlyTheLookRotationOfItsTangentAndNormal) {
  data->SplineSettings.Smoothness = 23;
  std::vector<NodePtr> nodes;
  for (int i = 0; i < 24; ++i) {
    const float a = 0.7f * static_cast<float>(i);
    NodePtr n = MakeNode({8 * std::cos(a), 3 * std::sin(1.3f * a), 8 * std::sin(a) + i},
                         {-1.5f, 0.4f * (i % 3), 0.5f}, {1.5f, -0.4f * (i % 3), -0.5f},
                         i % 5 == 2 ? NodeType::Broken : NodeType::Smooth);
    // Spreads the rolls over -90 to 90 degrees without a simple pattern: node 0 gets -90, node 1
    // gets -53 and node 5 gets 185 % 181 - 90 = -86.
    n->NormalAngle = static_cast<float>((i * 37) % 181 - 90);
    nodes.push_back(n);
  }
  const Branch& branch = Sample(AddBranch(0, nodes, true));
  // Guards against a loop that checks too little. The 24 closed segments should give 24 * 22 + 1 =
  // 529 samples.
  ASSERT_GT(branch.Vertices.size(), 400u);
  for (size_t k = 0; k < branch.Vertices.size(); ++k) {
    const Quaternion expected = Quaternion::LookRotation(branch.Tangents[k], branch.Normals[k]);
    const Quaternion got = branch.VerticesRotation[k];
    // Compares with == on purpose: a tolerance would accept a rotation that was merely close to
    // the single-sample result.
    ASSERT_TRUE(got.x == expected.x && got.y == expected.y && got.z == expected.z &&
                got.w == expected.w)
        << "sample " << k;
  }
}

}  // namespace
