// The meshes that dress every shipped level along splines of their own: a hollow rim wall all
// round the island and the pipe the chain comes out of, both built once the level plays.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/MeshFilter.h"
#include "spline_meshes/Extrude.h"
#include "spline_meshes/TubeMesh.h"
#include "tests/game/content/ContentSupport.h"

namespace content_test {
namespace {

engine::GameObject* Named(const std::string& name) {
  for (const auto& s : engine::SceneManager::openScenes())
    for (engine::GameObject* go : s->allObjects())
      if (go->name == name) return go;
  return nullptr;
}

class LevelDressing : public ContentWorld, public ::testing::WithParamInterface<int> {};

TEST_P(LevelDressing, RimRoundTheIslandAndThePipeOpeningOnTheTrack) {
  Play(GetParam());
  MoveBalls* chain = Chain();
  ASSERT_TRUE(chain && chain->Track());

  // The rim: a closed wall whose outer face is the island's edge.
  engine::GameObject* rim = Named("IslandRim");
  engine::GameObject* island = Named("Island");
  ASSERT_TRUE(rim && island);
  auto* shell = rim->GetComponent<Tarnwick::Extrude>();
  ASSERT_TRUE(shell && shell->Mesh && shell->Mesh->sharedMesh());
  engine::Mesh* wall = shell->Mesh->sharedMesh();
  EXPECT_GT(wall->triangles().size(), 0u);
  wall->RecalculateBounds();
  const engine::Vector3 size = wall->bounds().size(),
                        centre = rim->transform()->TransformPoint(wall->bounds().center);
  const float diameter = island->transform()->lossyScale().x;
  EXPECT_NEAR(size.x, diameter, 0.05f);
  EXPECT_NEAR(size.z, size.x, 0.05f) << "round";
  EXPECT_NEAR(size.y, 0.5f, 0.01f);
  const engine::Vector3 ground = island->transform()->position();
  EXPECT_NEAR(centre.x, ground.x, 0.05f);
  EXPECT_NEAR(centre.z, ground.z, 0.05f);

  // The pipe: its last ring (the mouth) stands round the track's first sample, wide and high
  // enough for the balls that come out of it.
  engine::GameObject* pipe = Named("EntryPipe");
  ASSERT_NE(pipe, nullptr);
  auto* tube = pipe->GetComponent<Tarnwick::TubeMesh>();
  ASSERT_TRUE(tube && tube->Mesh && tube->Mesh->sharedMesh());
  const engine::Mesh* m = tube->Mesh->sharedMesh();
  const int ring = tube->Segments + 1;
  const int mouth = m->vertexCount() / 2 - ring;  // two-sided: the front half ends with the mouth
  ASSERT_GE(mouth, 0);
  engine::Vector3 sum;
  for (int j = 0; j < tube->Segments; ++j) sum += m->vertices()[static_cast<size_t>(mouth + j)];
  const engine::Vector3 at =
      pipe->transform()->TransformPoint(sum / static_cast<float>(tube->Segments));
  const float mouthRadius = engine::Vector3::Distance(
      pipe->transform()->TransformPoint(m->vertices()[static_cast<size_t>(mouth)]), at);

  ASSERT_FALSE(chain->ballList.empty());
  const engine::Transform* sphere = chain->ballList.front()->transform()->Find("Sphere");
  ASSERT_NE(sphere, nullptr);
  const float ballRadius = sphere->lossyScale().x / 2;
  const engine::Vector3 start = chain->Track()->Vertices.front();
  EXPECT_NEAR(at.x, start.x, 0.05f);
  EXPECT_NEAR(at.z, start.z, 0.05f);
  EXPECT_NEAR(at.y, start.y + sphere->localPosition().y, 0.1f) << "centred on a ball";
  EXPECT_GT(mouthRadius, ballRadius);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelDressing, ::testing::Range(0, 10),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

}  // namespace
}  // namespace content_test
