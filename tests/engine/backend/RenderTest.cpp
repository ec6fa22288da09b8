// Frames drawn offscreen on EGL (llvmpipe on CI) and checked pixel by pixel.
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/backend/RenderTestSupport.h"

using namespace engine;

namespace {

float Brightness(Color c) { return c.r + c.g + c.b; }

class RenderTest : public OffscreenWorld {
 protected:
  void SetUp() override {
    OffscreenWorld::SetUp();
    RenderSettings::Reset();
    GameObject* camObj = Create("Main Camera");
    camObj->tag = "MainCamera";
    camera = camObj->AddComponent<Camera>();
    camera->backgroundColor = Color(0.1f, 0.2f, 0.7f, 1.0f);
    camObj->transform()->SetPosition({0, 0, -5});  // looking along +z at the origin
  }
  void TearDown() override {
    RenderSettings::Reset();
    OffscreenWorld::TearDown();
  }
  // A mesh object with its own material; the world owns the object, the test the mesh.
  MeshRenderer* AddMesh(std::unique_ptr<Mesh> mesh, Color color, Vector3 position) {
    GameObject* go = Create(mesh->name);
    go->transform()->SetPosition(position);
    go->AddComponent<MeshFilter>()->SetOwnedMesh(std::move(mesh));
    auto* r = go->AddComponent<MeshRenderer>();
    materials.push_back(std::make_unique<Material>(ShaderKind::Lit));
    materials.back()->SetColor("_Color", color);
    r->SetSharedMaterial(materials.back().get());
    return r;
  }
  Camera* camera = nullptr;
  std::vector<std::unique_ptr<Material>> materials;
};

TEST_F(RenderTest, EmptySceneShowsTheBackgroundColourInEveryCorner) {
  AddMesh(Primitives::Cube(), Color::red(), {0, 0, 0});
  FrameImage img = Draw();
  ASSERT_EQ(img.width, kWidth);
  for (auto [x, y] :
       {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}}) {
    Color c = img.At(x, y);
    EXPECT_NEAR(c.r, 0.1f, 0.01f) << x << "," << y;
    EXPECT_NEAR(c.g, 0.2f, 0.01f) << x << "," << y;
    EXPECT_NEAR(c.b, 0.7f, 0.01f) << x << "," << y;
  }
}

TEST_F(RenderTest, LitRedCubeIsReddishAndBrighterOnTheLitSide) {
  GameObject* sun = Create("Sun");
  sun->AddComponent<Light>();
  // Light travelling to +x: the cube's -x faces are lit, +x faces only get ambient.
  sun->transform()->SetRotation(Quaternion::LookRotation({1, 0, 0.3f}));
  MeshRenderer* cube = AddMesh(Primitives::Cube(), Color::red(), {0, 0, 0});
  cube->transform()->SetRotation(
      Quaternion::Euler(0, 45, 0));  // show the -x and +x faces... and ±z
  FrameImage img = Draw();
  Color centre = img.At(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 0.1f);
  EXPECT_GT(centre.r, 3 * centre.g);
  EXPECT_GT(centre.r, 3 * centre.b);
  // Seen from -z with a 45° turn, the left half shows the face turned toward -x (lit).
  Color left = img.At(kWidth / 2 - 12, kHeight / 2), right = img.At(kWidth / 2 + 12, kHeight / 2);
  EXPECT_GT(Brightness(left), Brightness(right) + 0.2f)
      << "left " << left.r << " right " << right.r;
}

TEST_F(RenderTest, FogPullsAFarObjectTowardTheFogColour) {
  // Unlit white quads: what reaches the frame is white mixed with the fog by distance.
  auto near = AddMesh(Primitives::Quad(2, 2), Color::white(), {-1.2f, 0, 0});
  auto far = AddMesh(Primitives::Quad(12, 12), Color::white(), {6, 0, 25});
  near->sharedMaterial()->shader = ShaderKind::Unlit;
  far->sharedMaterial()->shader = ShaderKind::Unlit;
  RenderSettings::fog = true;
  RenderSettings::fogColor = Color(0, 1, 0, 1);
  RenderSettings::fogMode = FogMode::Linear;
  RenderSettings::fogStartDistance = 5;
  RenderSettings::fogEndDistance = 40;
  FrameImage img = Draw();
  Vector3 nearPx = camera->WorldToScreenPoint({-1.2f, 0, 0});
  Vector3 farPx = camera->WorldToScreenPoint({6, 0, 25});
  Color n = img.At(static_cast<int>(nearPx.x), kHeight - 1 - static_cast<int>(nearPx.y));
  Color f = img.At(static_cast<int>(farPx.x), kHeight - 1 - static_cast<int>(farPx.y));
  // The near quad sits at depth 5, where linear fog starts: still white.
  EXPECT_GT(n.r, 0.97f);
  EXPECT_GT(n.b, 0.97f);
  // The far one at depth 30: (40 - 30) / 35 of white remains, the rest is fog green.
  const float keep = 10.0f / 35.0f;
  EXPECT_NEAR(f.r, keep, 0.02f);
  EXPECT_NEAR(f.g, 1.0f, 0.02f);
  EXPECT_NEAR(f.b, keep, 0.02f);
  // Exponential fog thins with density.
  RenderSettings::fogMode = FogMode::Exponential;
  RenderSettings::fogDensity = 0.05f;
  img = Draw();
  f = img.At(static_cast<int>(farPx.x), kHeight - 1 - static_cast<int>(farPx.y));
  EXPECT_NEAR(f.r, std::exp(-0.05f * 30.0f), 0.02f);
}

TEST_F(RenderTest, OnlyFrontFacesAreDrawnAndColourChangesShowNextFrame) {
  // Two quads side by side; the right one is turned to face away from the camera.
  MeshRenderer* facing = AddMesh(Primitives::Quad(2, 2), Color::white(), {-1.5f, 0, 0});
  MeshRenderer* away = AddMesh(Primitives::Quad(2, 2), Color::white(), {1.5f, 0, 0});
  away->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
  for (auto* r : {facing, away}) r->sharedMaterial()->shader = ShaderKind::Unlit;
  Color bg = camera->backgroundColor;
  FrameImage img = Draw();
  Vector3 l = camera->WorldToScreenPoint({-1.5f, 0, 0}),
          r = camera->WorldToScreenPoint({1.5f, 0, 0});
  auto at = [&](const FrameImage& im, Vector3 p) {
    return im.At(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
  };
  EXPECT_GT(at(img, l).r, 0.97f);
  EXPECT_NEAR(at(img, r).b, bg.b, 0.01f) << "a back face is culled";
  // The renderer's own copy repaints only that renderer.
  facing->material()->SetColor("_Color", Color(1, 0, 1, 1));
  away->transform()->SetRotation(Quaternion::identity());
  img = Draw();
  EXPECT_LT(at(img, l).g, 0.03f);
  EXPECT_GT(at(img, r).g, 0.97f);
}

TEST_F(RenderTest, AdditiveParticlesBrightenTheFrameWhereTheyAre) {
  auto* ps = Create("Sparks")->AddComponent<ParticleSystem>();
  ps->Stop(true, true);
  ps->startSpeed = 0;
  ps->startSize = 2;
  ps->startColor = Color(1, 0, 0, 1);
  ps->shapeRadius = 0;
  ps->Emit(1);
  camera->backgroundColor = Color::black();
  FrameImage img = Draw();
  EXPECT_EQ(renderer_->stats().particles, 1);
  Color centre = img.At(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 0.9f) << "the soft dot is full at its centre";
  EXPECT_LT(centre.g, 0.02f);
  EXPECT_LT(img.At(2, 2).r, 0.02f);
  // A second particle on top adds up (additive), it doesn't hide the first.
  ps->startColor = Color(0, 0, 1, 1);
  ps->Emit(1);
  centre = Draw().At(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 0.9f);
  EXPECT_GT(centre.b, 0.9f);
}

TEST_F(RenderTest, GizmosShowOnlyWithTheOverlayOn) {
  camera->backgroundColor = Color::black();
  Debug::SetGizmosEnabled(true);
  Debug::DrawBox({0, 0, 0}, {2, 2, 2}, Color(0, 1, 0, 1));
  Debug::DrawLine({-3, 1.5f, 0}, {3, 1.5f, 0}, Color(1, 1, 0, 1));
  renderer_->showGizmos = false;
  EXPECT_LT(Draw().At(kWidth / 2, kHeight / 2).g, 0.02f);
  renderer_->showGizmos = true;
  FrameImage img = Draw();
  renderer_->showGizmos = false;
  EXPECT_EQ(renderer_->stats().gizmos, 2);
  EXPECT_GT(img.At(kWidth / 2, kHeight / 2).g, 0.97f);
  int lineY = kHeight - 1 - static_cast<int>(camera->WorldToScreenPoint({0, 1.5f, 0}).y);
  bool lineFound = false;
  for (int dy = -1; dy <= 1; ++dy) lineFound |= img.At(kWidth / 2 + 40, lineY + dy).r > 0.9f;
  EXPECT_TRUE(lineFound);
}

TEST_F(RenderTest, ScreenshotIsWrittenAsPngAndBadPathsAreReported) {
  AddMesh(Primitives::Sphere(), Color::white(), {0, 0, 0});
  FrameImage img = Draw();
  std::string path = ::testing::TempDir() + "render_test_shot.png";
  std::string error;
  ASSERT_TRUE(img.WritePng(path, &error)) << error;
  Texture2D back(1, 1);
  engine::FileError readError;
  ASSERT_TRUE(back.LoadImageFile(path, &readError)) << readError.ToString();
  EXPECT_EQ(back.width(), kWidth);
  EXPECT_EQ(back.height(), kHeight);
  // The texture's row 0 is the image's bottom row.
  Color32 corner = back.GetPixel32(0, 0), expected = Color32::From(img.At(0, kHeight - 1));
  EXPECT_EQ(corner, expected);
  std::remove(path.c_str());
  EXPECT_FALSE(img.WritePng("/nonexistent-dir/shot.png", &error));
  EXPECT_EQ(error, "png: /nonexistent-dir/shot.png: cannot write the file");
}

}  // namespace
