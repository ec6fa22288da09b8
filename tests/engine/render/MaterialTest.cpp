// Shared materials and per-renderer copies.
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/HeadlessWorld.h"

using namespace engine;

namespace {

class MaterialTest : public HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    shared.SetColor("_Color", Color::white());
    shared.SetColor("_EmissionColor", Color(0.2f, 0.2f, 0.2f, 1));
    a = Create("A")->AddComponent<MeshRenderer>();
    b = Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(&shared);
    b->SetSharedMaterial(&shared);
  }
  Material shared{"Ball", ShaderKind::Lit};
  MeshRenderer* a = nullptr;
  MeshRenderer* b = nullptr;
};

TEST_F(MaterialTest, ChangingOneRenderersCopyLeavesTheSharedMaterialAndOtherRenderersAlone) {
  Material* own = a->material();
  ASSERT_NE(own, &shared);
  EXPECT_EQ(a->material(), own) << "the copy is made once";
  EXPECT_EQ(a->sharedMaterial(), own) << "the renderer now draws with its copy";
  EXPECT_EQ(own->name, "Ball (Instance)");
  own->SetColor("_Color", Color::red());
  EXPECT_EQ(shared.GetColor("_Color"), Color::white());
  EXPECT_EQ(b->sharedMaterial(), &shared);
  // The copy carries what the shared material had when it was made, and no later change.
  EXPECT_EQ(own->GetColor("_EmissionColor"), Color(0.2f, 0.2f, 0.2f, 1));
  shared.SetColor("_EmissionColor", Color::green());
  EXPECT_EQ(own->GetColor("_EmissionColor"), Color(0.2f, 0.2f, 0.2f, 1));
  EXPECT_EQ(b->MaterialForSubMesh(0)->GetColor("_EmissionColor"), Color::green());
}

TEST_F(MaterialTest, PerSubMeshMaterialsAndCopiesPerSlot) {
  Material second{"Rim", ShaderKind::Unlit};
  a->SetSharedMaterials({&shared, &second});
  EXPECT_EQ(a->MaterialForSubMesh(1), &second);
  EXPECT_EQ(a->MaterialForSubMesh(5), &second) << "extra sub-meshes use the last material";
  auto copies = a->materials();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[1]->shader, ShaderKind::Unlit);
  EXPECT_TRUE(a->HasInstanceMaterial(0) && a->HasInstanceMaterial(1));
  // Assigning a shared material again replaces the copy in that slot.
  a->SetSharedMaterial(&shared);
  EXPECT_FALSE(a->HasInstanceMaterial(0));
  EXPECT_EQ(a->MaterialForSubMesh(0), &shared);
  // A renderer without materials gets a default lit copy on first use.
  MeshRenderer* bare = Create("Bare")->AddComponent<MeshRenderer>();
  ASSERT_NE(bare->material(), nullptr);
  EXPECT_EQ(bare->material()->GetColor("_Color"), Color::white());
  // Unknown properties read as clear.
  EXPECT_EQ(shared.GetColor("_Nope"), Color::clear());
}

}  // namespace
