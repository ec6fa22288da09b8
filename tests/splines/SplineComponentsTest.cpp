// A spline saved with its scene and loaded again: keys and order, nodes pointing at the loaded
// scene objects, and junction records sharing one SharedNodeData after the load hooks ran.
#include "splines/SplineComponents.h"

#include <fstream>
#include <iterator>

#include "engine/scene/SceneFile.h"
#include "splines/BendaraFile.h"
#include "tests/splines/SplineWorld.h"

namespace {

// Round-trips a spline through the scene file format and compares what comes back with what was
// built. One test writes the fixture's scene to JSON and loads that into a second scene; the other
// loads a scene file from the test data and compares its text export with a stored file. The
// spline component types are registered before the base SetUp creates the spline object, so the
// scene code knows them from the start. The checks read the component found after loading, not the
// fixture's own `data` pointer.
class SceneRoundTrip : public SplineWorld {
 protected:
  void SetUp() override {
    Tarnwick::RegisterSplineComponents();
    SplineWorld::SetUp();
  }
};

TEST_F(SceneRoundTrip, SplineComesBackWithItsBranchesAndJunctions) {
  data->SplineSettings.Smoothness = 6;
  data->Projection.ShowRays = Tarnwick::Switch::On;
  NodePtr j = MakeNode({5, 0, 0}, {-1, 0, 0}, {1, 0, 0});
  AddBranch(0, {MakeNode({0, 0, 0}), j});
  AddBranch(1, {MakeNode({0, 9, 0}), MakeNode({1, 9, 0})});
  AddBranch(2, {j, MakeNode({9, 0, 3})});
  // Leaves a gap for key 5 to fill. The expected order afterwards is 0, 5, 2, neither sorted nor
  // order of insertion, so a loader that sorted or appended keys would fail.
  data->DictBranches.Remove(1);
  AddBranch(5, {MakeNode({0, 7, 0}), MakeNode({1, 7, 0})});
  j->SharedNodeData->Speed = 40;
  Sampler::UpdateAllBranches(*data);
  // Taken before saving, because the loaded branch is never resampled here and must already hold
  // this many vertices.
  const std::size_t vertices = BranchAt(2).Vertices.size();

  const engine::Json file = engine::SceneFile::ToJson(*scene);
  engine::Scene* loadedScene = engine::SceneManager::CreateScene("Loaded");
  engine::FileError error;
  ASSERT_TRUE(engine::SceneFile::LoadJson(file, *loadedScene, "round trip", &error))
      << error.ToString();
  auto* loaded = engine::FindObjectOfType<Tarnwick::Bendara>(true);
  ASSERT_NE(loaded, nullptr);
  Tarnwick::BendaraData& d = loaded->BendaraData;
  EXPECT_EQ(d.Bendara.get(), loaded);
  EXPECT_EQ(d.DictBranches.Keys(), (std::vector<int>{0, 5, 2}));
  EXPECT_EQ(d.SplineSettings.Smoothness, 6);
  EXPECT_EQ(d.Projection.ShowRays, Tarnwick::Switch::On);
  const NodePtr& end0 = d.DictBranches.at(0).Nodes.back();
  const NodePtr& start2 = d.DictBranches.at(2).Nodes.front();
  ASSERT_TRUE(end0->Point);
  EXPECT_EQ(end0->Point->parent(), loaded->transform()) << "nodes refer to the loaded objects";
  // Two separate questions: whether both branch ends count as one node, and whether they hold the
  // very same shared record. Equal copies would pass the first check alone, yet a later change to
  // one would miss the other.
  EXPECT_TRUE(Tarnwick::SameNode(end0, start2));
  ASSERT_EQ(end0->SharedNodeData, start2->SharedNodeData);
  EXPECT_EQ(end0->SharedNodeData->ConnectedBranches, (std::vector<int>{0, 2}));
  EXPECT_EQ(end0->SharedNodeData->Speed, 40);
  EXPECT_EQ(d.DictBranches.at(2).Vertices.size(), vertices) << "samples are persisted too";
  ExpectVec(end0->Point1->localPosition(), {-1, 0, 0});
}

TEST_F(SceneRoundTrip, HandWrittenTrackSceneGivesTheExampleFile) {
  engine::Scene* loadedScene = engine::SceneManager::CreateScene("Track");
  engine::FileError error;
  ASSERT_TRUE(engine::SceneFile::Load(std::string(SPLINES_TEST_DATA) + "/track_scene.json",
                                      *loadedScene, &error))
      << error.ToString();
  auto* track = engine::FindObjectOfType<Tarnwick::Bendara>(true);
  ASSERT_NE(track, nullptr);
  // Binary mode keeps line endings as stored, since the comparison covers every byte.
  std::ifstream in(std::string(SPLINES_TEST_DATA) + "/two_nodes.txt", std::ios::binary);
  const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(Tarnwick::BendaraFile::BendaraText(track->BendaraData), expected);
}

}  // namespace
