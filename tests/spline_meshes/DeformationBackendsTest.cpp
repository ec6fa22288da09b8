// The three back-ends on the worked examples, on random branches and layouts against the literal
// mapping, and the compute kernel on layouts larger than one dispatch covers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "engine/gpu/ComputeDevice.h"
#include "tests/spline_meshes/DeformWorld.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using Tarnwick::MeshTrim;
using Tarnwick::Processing;

constexpr Processing kBackEnds[] = {Processing::CPUSingleThreaded, Processing::CPUMultiThreaded,
                                    Processing::GPU};
const char* Name(Processing p) {
  return p == Processing::GPU ? "GPU" : p == Processing::CPUMultiThreaded ? "multi" : "single";
}

// Bends on a real compute device as well as on the two CPU paths. The check in SetUp is a fatal
// failure, which keeps gtest from entering the test body, so a machine without compute reports
// failed tests and not a quiet gap in GPU coverage.
class DeformationBackends : public DeformWorld {
 protected:
  void SetUp() override {
    DeformWorld::SetUp();
    std::string why;
    if (!engine::ComputeDevice::supportsComputeShaders(&why)) FAIL() << "no compute here: " << why;
  }
};

// One vertex bent along one branch. Entry i of points, distances and rotations describes sample i;
// distances may repeat, which makes a zero-length segment, and rotations may be empty. firstScale
// goes to sample 0 while the other samples keep scale 1.
struct WorkedExample {
  const char* what;
  std::vector<Vector3> points;
  std::vector<float> distances;
  std::vector<Quaternion> rotations;
  float firstScale;
  Vector3 vertex;
  MeshTrim trim;
  Vector3 expected;
};

// Negated in all four components below, it has a dot product of about -0.71 with the identity. A
// blend without the sign flip would stand at -135 degrees half way and put the vertex at (-0.71,
// 0, 5.71) instead of (0.71, 0, 4.29).
const Quaternion kQuarterTurnY = Quaternion::AngleAxis(90, {0, 1, 0});

std::vector<WorkedExample> WorkedExamples() {
  const std::vector<Vector3> straight{{0, 0, 0}, {0, 0, 10}};
  // Left pulls a vertex past the end back onto it (z 12 becomes 10), Right does the same before
  // the start (z -3 becomes 0), and the side not trimmed is extrapolated. Scale is not blended
  // along a segment: at z 5, half way between scales 2 and 1, (1, 2) becomes (2, 4), where a blend
  // would give (1.5, 3).
  std::vector<WorkedExample> rows{
      {"inside", straight, {0, 10}, {}, 1, {1, 2, 5}, MeshTrim::Both, {1, 2, 5}},
      {"first sample's scale 2", straight, {0, 10}, {}, 2, {1, 2, 5}, MeshTrim::Both, {2, 4, 5}},
      {"after the end, None", straight, {0, 10}, {}, 1, {0, 0, 12}, MeshTrim::None, {0, 0, 12}},
      {"after the end, Right", straight, {0, 10}, {}, 1, {0, 0, 12}, MeshTrim::Right, {0, 0, 12}},
      {"after the end, Left", straight, {0, 10}, {}, 1, {0, 0, 12}, MeshTrim::Left, {0, 0, 10}},
      {"after the end, Both", straight, {0, 10}, {}, 1, {0, 0, 12}, MeshTrim::Both, {0, 0, 10}},
      {"before the start, None", straight, {0, 10}, {}, 1, {0, 0, -3}, MeshTrim::None, {0, 0, -3}},
      {"before the start, Left", straight, {0, 10}, {}, 1, {0, 0, -3}, MeshTrim::Left, {0, 0, -3}},
      {"before the start, Right", straight, {0, 10}, {}, 1, {0, 0, -3}, MeshTrim::Right, {0, 0, 0}},
      {"before the start, Both", straight, {0, 10}, {}, 1, {0, 0, -3}, MeshTrim::Both, {0, 0, 0}},
      // The zero-length last segment is the one the scan picks: its first sample, no division.
      {"zero-length segment",
       {{0, 0, 0}, {0, 0, 10}, {5, 0, 10}},
       {0, 10, 10},
       {},
       1,
       {0, 0, 10},
       MeshTrim::Both,
       {0, 0, 10}},
      {"zero-length segment, beyond",
       {{0, 0, 0}, {0, 0, 10}, {5, 0, 10}},
       {0, 10, 10},
       {},
       1,
       {1, 0, 12},
       MeshTrim::Both,
       {1, 0, 10}},
      // -q is the same turn as q: the blend must take the short way, 45 degrees half way.
      {"negative dot product",
       straight,
       {0, 10},
       {Quaternion::identity(),
        {-kQuarterTurnY.x, -kQuarterTurnY.y, -kQuarterTurnY.z, -kQuarterTurnY.w}},
       1,
       {1, 0, 5},
       MeshTrim::Both,
       {0.70710678f, 0, 5 - 0.70710678f}},
  };
  // z 10 is both the last sample's distance and the border where trimming starts, so the four
  // modes must agree there. Taking the first segment with a clamped fraction would give z 4
  // instead.
  for (MeshTrim trim : {MeshTrim::None, MeshTrim::Left, MeshTrim::Right, MeshTrim::Both})
    rows.push_back({"exactly at the end",
                    {{0, 0, 0}, {0, 0, 4}, {0, 0, 10}},
                    {0, 4, 10},
                    {},
                    1,
                    {0, 0, 10},
                    trim,
                    {0, 0, 10}});
  return rows;
}

TEST_F(DeformationBackends, WorkedExamplesOnEveryBackEnd) {
  for (const WorkedExample& row : WorkedExamples()) {
    std::vector<float> scales(row.points.size(), 1.0f);
    scales[0] = row.firstScale;
    SetBranch(0, row.points, row.distances, row.rotations, scales);
    auto setup = BaseLayout({row.vertex}, row.trim);
    // The three runs share one setup, so Bend has to leave the base layout as it was; otherwise
    // the second back-end would start from a vertex that is already bent.
    for (Processing p : kBackEnds) {
      std::vector<Vector3> out = Bend(*setup, 0, p);
      ASSERT_EQ(out.size(), 1u) << row.what;
      ExpectNear(out[0], row.expected, 1e-5f, std::string(row.what) + " (" + Name(p) + ")");
    }
  }
}

TEST_F(DeformationBackends, AgreeOnRandomBranchesAndLayouts) {
  // Branch, trim mode and layout are drawn from this one generator in that order. An added or
  // moved draw changes the inputs of the cases that follow.
  std::mt19937 rng(1234);
  struct Case {
    int samples;
    size_t vertices;
  };
  // Two samples make the shortest branch that has a segment. 70,000 vertices pass the 65,536 of
  // one dispatch by 4,464, and a million need sixteen dispatches.
  const Case cases[] = {{2, 100}, {3, 5000}, {57, 20000}, {600, 70000}, {2000, 1000000}};
  for (const Case& c : cases) {
    const Branch& branch = RandomBranch(0, c.samples, rng);
    const MeshTrim trim = static_cast<MeshTrim>(rng() % 4);
    auto setup = BaseLayout(RandomLayout(c.vertices, branch.Length, rng), trim);
    const std::string what = std::to_string(c.samples) + " samples, " + std::to_string(c.vertices) +
                             " vertices, trim " + std::to_string(static_cast<int>(trim));
    const std::vector<Vector3> single = Bend(*setup, 0, Processing::CPUSingleThreaded);
    const std::vector<Vector3> multi = Bend(*setup, 0, Processing::CPUMultiThreaded);
    const std::vector<Vector3> gpu = Bend(*setup, 0, Processing::GPU);
    ASSERT_EQ(single.size(), c.vertices);
    ASSERT_EQ(multi.size(), c.vertices);
    ASSERT_EQ(gpu.size(), c.vertices);
    // Compared bit for bit, not within a tolerance: splitting the work over threads must not
    // change the arithmetic, so even 0 against -0 counts as a difference. The GPU result is held
    // to the tolerance below instead.
    EXPECT_EQ(std::memcmp(single.data(), multi.data(), single.size() * sizeof(Vector3)), 0)
        << "single and multi-threaded differ, " << what;
    // Stops a case after five bad vertices, so that a broken back-end does not print a million
    // messages. The failures are not fatal, and the next case still runs.
    int bad = 0;
    for (size_t i = 0; i < c.vertices && bad < 5; ++i) {
      const Vector3 ref = Reference(branch, setup->BaseMeshData.Vertices[i], trim);
      // Relative to the size of the numbers involved (positions reach a few hundred units).
      const float tol = 1e-5f * std::max(1.0f, ref.magnitude());
      // A second route to the expected position, checked against the single-threaded result; the
      // literal mapping checks both that result and the GPU's.
      const Vector3 query = ThroughDistanceQuery(branch, setup->BaseMeshData.Vertices[i], trim);
      // With the relative tolerance a reference 300 units from the origin may be off by 0.003, one
      // within a unit of it by 0.00001.
      if ((single[i] - ref).magnitude() > tol || (gpu[i] - ref).magnitude() > tol ||
          (single[i] - query).magnitude() > tol) {
        ++bad;
        ADD_FAILURE() << what << ": vertex " << i << " z " << setup->BaseMeshData.Vertices[i].z
                      << " reference (" << ref.x << ", " << ref.y << ", " << ref.z << ") single ("
                      << single[i].x << ", " << single[i].y << ", " << single[i].z << ") gpu ("
                      << gpu[i].x << ", " << gpu[i].y << ", " << gpu[i].z << ")";
      }
    }
  }
}

TEST_F(DeformationBackends, KernelBendsLayoutsLargerThanOneDispatchCovers) {
  // 1024 groups of 64 invocations cover 65,536 vertices at once; every vertex past them must be
  // bent too, not left at its base position.
  const Branch& branch =
      SetBranch(0, {{0, 0, 0}, {10, 0, 0}}, {0, 10},
                {Quaternion::AngleAxis(90, {0, 1, 0}), Quaternion::AngleAxis(90, {0, 1, 0})});
  // 196,625 vertices: three full dispatches of 65,536 and a fourth for the last 17, which do not
  // even fill one group of 64.
  std::vector<Vector3> base(1024 * 64 * 3 + 17);
  for (size_t i = 0; i < base.size(); ++i)
    base[i] = {0, 1, 10.0f * static_cast<float>(i) / base.size()};
  auto setup = BaseLayout(base, MeshTrim::Both);
  // The branch runs along +x, so a base vertex (0, 1, 5) should end near (5, 1, 0). One that the
  // kernel skipped would still lie on the z axis side and fail the comparison.
  const std::vector<Vector3> gpu = Bend(*setup, 0, Processing::GPU);
  ASSERT_EQ(gpu.size(), base.size());
  // The stride ends at vertex 196,409, inside the third dispatch. The separate check of the last
  // vertex is what covers the fourth.
  for (size_t i = 0; i < base.size(); i += 997)
    ExpectNear(gpu[i], Reference(branch, base[i], MeshTrim::Both), 1e-4f,
               "vertex " + std::to_string(i));
  ExpectNear(gpu.back(), Reference(branch, base.back(), MeshTrim::Both), 1e-4f, "the last vertex");
}

TEST_F(DeformationBackends, FewerThanTwoSamplesOrNoBaseLayoutChangeNothing) {
  // A single sample gives no segment to bend along, so the vertices must come back exactly as they
  // went in.
  SetBranch(0, {{0, 0, 0}});
  auto setup = BaseLayout({{1, 2, 3}}, MeshTrim::Both);
  auto unbuilt = std::make_shared<Tarnwick::TemplateMesh>();
  for (Processing p : kBackEnds) {
    EXPECT_EQ(Bend(*setup, 0, p), (std::vector<Vector3>{{1, 2, 3}})) << Name(p);
    // Bend is told its back-end as an argument; a direct call takes the one stored on the
    // component, so it is set first.
    Deformer()._Processing = p;
    EXPECT_EQ(Deformer().Update_TemplateMesh_Deformation(*unbuilt, 0), nullptr) << Name(p);
  }
}

}  // namespace
