// The game's own templates for the level (assets/prefabs) load, copy and work.
#include <gtest/gtest.h>

#include "game/level/RagdollController.h"
#include "glyphs/drawing/StrokeGraphic.h"
#include "spline_meshes/SplineMeshComponents.h"
#include "tests/game/level/LevelTestSupport.h"

namespace level_test {
namespace {

// The tests copy real level templates into the headless world and check that the links between
// their components survive the copy. Copy loads a template and places an instance; each test then
// follows the references on the components it finds, and the ball test goes on to set a glyph and
// destroy the ball.
class GamePrefabs : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    // Has to follow the base SetUp, which points the root at the test level's folder; in the other
    // order "prefabs/..." would be looked up there.
    engine::AssetPaths::SetRoot(GLYPHROLL_ASSETS_DIR);
    Tarnwick::RegisterSplineMeshComponents();  // the wizard's OBJ meshes
  }
  // Returns null on failure after recording it: gtest's ASSERT macros need a void function, so
  // callers must assert the pointer themselves before using it.
  GameObject* Copy(const char* path) {
    engine::FileError error;
    engine::Prefab prefab = engine::Prefab::Load(path, &error);
    EXPECT_TRUE(prefab.valid()) << error.ToString();
    GameObject* go =
        prefab ? engine::Instantiate(prefab, Vector3(1, 2, 3), engine::Quaternion::identity())
               : nullptr;
    EXPECT_NE(go, nullptr) << engine::InstantiateError();
    return go;
  }
};

TEST_F(GamePrefabs, TheBallShowsItsGlyphAndLeavesItsEffect) {
  GameObject* go = Copy("prefabs/GlyphBall.json");
  ASSERT_NE(go, nullptr);
  GlyphBall* ball = go->GetComponent<GlyphBall>();
  ASSERT_NE(ball, nullptr);
  ASSERT_TRUE(ball->ballRenderer);
  EXPECT_NE(ball->ballRenderer->mesh(), nullptr);  // the sphere
  ASSERT_TRUE(ball->targetGlyphGraphic);
  EXPECT_TRUE(ball->targetGlyphGraphic->transform()->IsChildOf(go->transform()));
  ASSERT_TRUE(ball->drawMaterial);
  GlyphPtr sigma = engine::AssetRegistry::Load<Glyph>("glyphs/Sigma.json");
  ASSERT_NE(sigma, nullptr);
  ball->InitializeGlyphBall(sigma);
  EXPECT_FALSE(ball->targetGlyphGraphic->IsClear());
  EXPECT_EQ(ball->targetGlyphGraphic->material(), ball->drawMaterial.get());
  EXPECT_FALSE(ball->targetGlyphGraphic->mesh().vertices.empty());

  ball->DestroyBall();
  // Looked up by object name, so the effect template has to create an object called exactly
  // "BallDestruction".
  GameObject* effect = Named("BallDestruction");
  ASSERT_NE(effect, nullptr) << engine::InstantiateError();
  auto* particles = effect->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(particles, nullptr);
  // The effect gets one frame to emit before its particles are counted.
  Step();
  EXPECT_GT(particles->particleCount(), 0);
}

TEST_F(GamePrefabs, ProjectileArrowAndRagdollCopy) {
  GameObject* blast = Copy("prefabs/Blast.json");
  ASSERT_NE(blast, nullptr);
  EXPECT_NE(blast->GetComponent<engine::MeshRenderer>(), nullptr);
  GameObject* arrow = Copy("prefabs/TutorialArrow.json");
  ASSERT_NE(arrow, nullptr);
  GameObject* ragdoll = Copy("prefabs/WizardRagdoll.json");
  ASSERT_NE(ragdoll, nullptr);
  auto* controller = ragdoll->GetComponent<RagdollController>();
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(controller->root);
  EXPECT_TRUE(controller->root->IsChildOf(ragdoll->transform()));
}

}  // namespace
}  // namespace level_test
