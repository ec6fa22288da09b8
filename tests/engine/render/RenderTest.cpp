// Frames drawn offscreen on EGL (llvmpipe on CI) and checked pixel by pixel.
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/render/RenderTestSupport.h"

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
  Image img = Draw();
  ASSERT_EQ(img.width, kWidth);
  for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}}) {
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
  cube->transform()->SetRotation(Quaternion::Euler(0, 45, 0));  // show the -x and +x faces... and ±z
  Image img = Draw();
  Color centre = img.At(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 0.1f);
  EXPECT_GT(centre.r, 3 * centre.g);
  EXPECT_GT(centre.r, 3 * centre.b);
  // Seen from -z with a 45° turn, the left half shows the face turned toward -x (lit).
  Color left = img.At(kWidth / 2 - 12, kHeight / 2), right = img.At(kWidth / 2 + 12, kHeight / 2);
  EXPECT_GT(Brightness(left), Brightness(right) + 0.2f) << "left " << left.r << " right " << right.r;
}

}  // namespace
