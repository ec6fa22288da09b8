// The deformed-mesh component and its operations: material groups, holders that follow branches,
// redraws through nodes, persistence, and the editing operations.
#include <gtest/gtest.h>

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/AssetRegistry.h"
#include "engine/scene/SceneFile.h"
#include "spline_meshes/SplineMeshComponents.h"
#include "splines/BendaraAPI.h"
#include "splines/SplineComponents.h"
#include "splines/SplineCreationClass.h"
#include "tests/spline_meshes/DeformWorld.h"

namespace {

using engine::Vector3;
using Tarnwick::DeformationType;
using Tarnwick::DMBranch;
using Tarnwick::SMDAPI;

// Drives the component through SMDAPI and the spline events, then reads back what the holders
// show. The usual order is branch, Attach, then Update_Branches with true, because an attached
// setup contributes no copies until its base layout is built.
class DeformedMeshes : public DeformWorld {
 protected:
  // Branch `key` straight along +z from x = `x`, 10 units long.
  void Straight(int key, float x = 0) { SetBranch(key, {{x, 0, 0}, {x, 0, 5}, {x, 0, 10}}); }
  // Puts a setup with two copies, 4 units apart, on branch `key`. The branch must exist already: a
  // key without an entry is ignored by Set_TemplateMesh_BranchKey. The templates add 3 vertices
  // per copy, so the tests below expect 6 per visible setup.
  Tarnwick::TemplateMeshPtr Attach(int key, const std::string& name, DeformationType type,
                                   const char* material = nullptr) {
    auto t = SMDAPI::Create_TemplateMesh(Deformer(), MakeTemplate(name));
    // Without a name the setup keeps the material that Create_TemplateMesh gave it.
    if (material)
      t->Material = std::make_shared<engine::Material>(material, engine::ShaderKind::Lit);
    t->_DeformationType = type;
    t->Tiling = 2;
    t->Spacing = 4;
    SMDAPI::Set_TemplateMesh_BranchKey(Deformer(), t, key);
    return t;
  }
  DMBranch& Entry(int key) { return Deformer().DMBranches.at(key); }
  engine::GameObject* Holder(int key) { return Entry(key).MeshHolder.get(); }
  // Null when the holder is gone, so a test can tell a missing holder from an empty mesh.
  engine::Mesh* Shown(int key) {
    return Holder(key) ? Holder(key)->GetComponent<engine::MeshFilter>()->sharedMesh() : nullptr;
  }
  // One name per material slot in slot order, which has to match the submesh order; an empty slot
  // reads "none".
  std::vector<std::string> RendererMaterials(int key) {
    std::vector<std::string> names;
    for (engine::Material* m : Holder(key)->GetComponent<engine::MeshRenderer>()->sharedMaterials())
      names.push_back(m ? m->name : "none");
    return names;
  }
};

TEST_F(DeformedMeshes, SetupsMergeIntoMaterialGroupsInSetupOrder) {
  Straight(0);
  auto rail = Attach(0, "Rail", DeformationType::Deformation, "Steel");
  auto post = Attach(0, "Post", DeformationType::Alignement, "Wood");
  auto extra = Attach(0, "Extra", DeformationType::Alignement, "Unused");
  // With UniqueMat off the setup opens no group and goes to the one numbered _mat, so its own
  // material "Unused" must not turn up in the lists below.
  extra->UniqueMat = false;
  extra->_mat = 0;  // shares the first group
  auto hidden = Attach(0, "Hidden", DeformationType::Alignement, "Hidden");
  hidden->Visible = false;
  SMDAPI::Update_Branches(Deformer(), true);

  const DMBranch& entry = Entry(0);
  EXPECT_EQ(entry.MaterialNames, (std::vector<std::string>{"Steel", "Wood"}));
  EXPECT_EQ(RendererMaterials(0), (std::vector<std::string>{"Steel", "Wood"}));
  EXPECT_EQ(entry.SubMeshes.size(), 3u) << "the hidden setup still opens a (spare) mesh";
  EXPECT_EQ(hidden->_mat, 1) << "it joins the group opened before it";
  engine::Mesh* mesh = Shown(0);
  ASSERT_EQ(mesh, entry.FinalOutputMesh.get());
  ASSERT_EQ(mesh->subMeshCount(), 2);
  // Group 0: two rail copies and two extra copies; group 1: two posts; the hidden one nothing.
  EXPECT_EQ(mesh->GetTriangles(0).size(), 12u);
  EXPECT_EQ(mesh->GetTriangles(1).size(), 6u);
  EXPECT_EQ(mesh->vertexCount(), 18);
  EXPECT_EQ(mesh->normals().size(), 18u) << "normals recomputed from the triangles";
}

TEST_F(DeformedMeshes, ABaseLayoutNotBuiltYetContributesNothing) {
  Straight(0);
  Attach(0, "Rail", DeformationType::Deformation, "Steel");
  // false redraws from the base layouts as they stand. The new setup has none, so the mesh exists
  // but is empty; with true its two copies bring 6 vertices.
  SMDAPI::Update_Branches(Deformer(), false);
  EXPECT_EQ(Shown(0)->vertexCount(), 0);
  SMDAPI::Update_Branches(Deformer(), true);
  EXPECT_EQ(Shown(0)->vertexCount(), 6);
}

TEST_F(DeformedMeshes, HoldersComeAndGoWithBranches) {
  Straight(0);
  Deformer();
  ASSERT_NE(Holder(0), nullptr);
  EXPECT_EQ(Holder(0)->name, "branch 0");
  EXPECT_EQ(Holder(0)->transform()->parent(), Deformer().MeshHolder->transform());
  EXPECT_EQ(Deformer().MeshHolder->name, "DeformedMesh");
  EXPECT_EQ(Deformer().MeshHolder->GetComponent<engine::MeshFilter>(), nullptr) << "a bare holder";

  // No update is called here: the entry and its holder have to appear through the creation itself,
  // and go again with Branch_Delete.
  const int added = Tarnwick::BendaraAPI::Branch_Create(*data);
  ASSERT_TRUE(Deformer().DMBranches.count(added));
  // Held as a Ref because it turns false once the object is destroyed; a raw pointer would dangle
  // after Branch_Delete and could not be tested.
  engine::Ref<engine::GameObject> holder = Holder(added);
  EXPECT_EQ(holder->name, "branch " + std::to_string(added));
  Tarnwick::BendaraAPI::Branch_Delete(*data, added);
  EXPECT_FALSE(Deformer().DMBranches.count(added));
  EXPECT_FALSE(holder) << "destroyed with its branch";
  Tarnwick::BendaraAPI::Branch_Deleted.Invoke(42);  // no entry: nothing happens
  EXPECT_TRUE(Deformer().DMBranches.count(0));
}

TEST_F(DeformedMeshes, ResamplingRedrawsOnlyTheBranchesThroughTheNode) {
  Straight(0, 0);
  Straight(1, 5);
  Straight(2, 10);
  for (int key : {0, 1, 2}) Attach(key, "Post" + std::to_string(key), DeformationType::Alignement);
  SMDAPI::Update_Branches(Deformer(), true);
  auto node = std::make_shared<Tarnwick::Node>();
  node->SharedNodeData = std::make_shared<Tarnwick::SharedNodeData>();
  node->SharedNodeData->ConnectedBranches = {0, 2};
  // A redraw of an unchanged branch produces the same vertices, so comparing contents would prove
  // nothing. The change counter tells whether the mesh was written again.
  uint64_t before[3];
  for (int key : {0, 1, 2}) before[key] = Shown(key)->changeCount();

  Tarnwick::SplineCreationClass::Update_Spline.Invoke(node.get());
  EXPECT_NE(Shown(0)->changeCount(), before[0]);
  EXPECT_EQ(Shown(1)->changeCount(), before[1]) << "not through the node";
  EXPECT_NE(Shown(2)->changeCount(), before[2]);

  // Update_Node with fresh base layouts rebuilds every layout but still redraws only those.
  auto rail = Attach(1, "Rail", DeformationType::Deformation);
  // Read again after the attach, so that the comparison below measures Update_Node alone.
  before[1] = Shown(1)->changeCount();
  // Branch 1 now has a fresh base layout that its shown mesh does not reflect yet; it catches up
  // with the next redraw that includes it.
  SMDAPI::Update_Node(Deformer(), node.get(), true);
  EXPECT_EQ(rail->BaseMeshData.Vertices.size(), 6u) << "base layout of branch 1 rebuilt";
  EXPECT_EQ(Shown(1)->changeCount(), before[1]);

  Tarnwick::SplineCreationClass::Update_Spline.Invoke(nullptr);
  EXPECT_NE(Shown(1)->changeCount(), before[1]) << "a full resampling redraws all";
}

TEST_F(DeformedMeshes, LoadedSceneShowsTheSavedCopiesWithoutRebuilding) {
  engine::RegisterRenderComponents();
  Tarnwick::RegisterSplineComponents();
  Tarnwick::RegisterSplineMeshComponents();
  Straight(0);
  // Keys 0 and 3 leave a gap, so the key of an entry cannot be mistaken for its position in the
  // saved list.
  Straight(3, 4);
  auto rail = Attach(0, "Rail", DeformationType::Deformation);
  // Random scaling makes the shown vertices depend on the drawn weights. If loading drew new
  // weights and rebuilt the copies, the exact comparison with `shown` would fail.
  rail->RandomScale = true;
  rail->RScale = {2, 2, 2};
  Attach(3, "Post", DeformationType::Alignement);
  SMDAPI::Update_Branches(Deformer(), true);
  // Vertices and weights are copied out before the runtime is reset, since the mesh they come from
  // belongs to the scene that goes away.
  const std::vector<Vector3> shown = Shown(0)->vertices();
  const auto weights = rail->RandomWeights;
  const engine::Json file = engine::SceneFile::ToJson(*scene);

  engine::Runtime::Instance().Reset();
  scene = engine::SceneManager::CreateScene("Loaded");
  ASSERT_TRUE(engine::SceneFile::LoadJson(file, *scene, "saved"));
  // Searched for in the loaded scene, because the component used so far belonged to the previous
  // one.
  Tarnwick::DeformedMesh* loaded = nullptr;
  for (GameObject* go : scene->allObjects())
    if (auto* dm = go->GetComponent<Tarnwick::DeformedMesh>()) loaded = dm;
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->DMBranches.size(), 2u);
  const DMBranch& entry = loaded->DMBranches.at(0);
  ASSERT_TRUE(entry.MeshHolder);
  engine::Mesh* mesh = entry.MeshHolder->GetComponent<engine::MeshFilter>()->sharedMesh();
  ASSERT_NE(mesh, nullptr);
  // No Update_Branches has run since loading, so these vertices, and the 6 of the base layout
  // below, can come from the file alone.
  EXPECT_EQ(mesh->vertices(), shown);
  ASSERT_EQ(entry.TemplateMeshes.size(), 1u);
  EXPECT_EQ(entry.TemplateMeshes[0]->RandomWeights, weights);
  EXPECT_EQ(entry.TemplateMeshes[0]->BaseMeshData.Vertices.size(), 6u);
  EXPECT_EQ(entry.TemplateMeshes[0]->_DeformationType, DeformationType::Deformation);
}

TEST_F(DeformedMeshes, WithoutTheKernelTheMainThreadBends) {
  const std::string assets = engine::AssetPaths::root();
  // Dropped first so that a kernel loaded by an earlier test is not served from the registry
  // despite the changed root.
  engine::AssetRegistry::UnloadAll();
  engine::AssetPaths::SetRoot(GLYPHROLL_TEST_DATA_DIR);  // no resources/ComputeShader.comp there
  std::vector<std::string> lines;
  // The sink writes into the local `lines` by reference, so the previous one must be back before
  // this test returns.
  auto previous = engine::Log::SetSink(
      [&lines](engine::LogLevel, const std::string& line) { lines.push_back(line); });
  SetBranch(0, {{0, 0, 0}, {0, 0, 10}});
  // This call has to stand between the redirected root and its restoration: the component looks
  // for its kernel and logs the failure here. The later calls run with the normal root and must
  // still find no kernel set.
  Deformer();
  engine::Log::SetSink(previous);
  engine::AssetPaths::SetRoot(assets);
  EXPECT_EQ(Deformer().ComputeShader, nullptr);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "spline mesh: Null compute shader"), lines.end());
  EXPECT_EQ(Deformer()._Processing, Tarnwick::Processing::CPUSingleThreaded);

  // Asked for the GPU anyway, it still bends, on the main thread from then on.
  auto setup = BaseLayout({{1, 2, 5}}, Tarnwick::MeshTrim::Both);
  Deformer()._Processing = Tarnwick::Processing::GPU;
  engine::Mesh* bent = Deformer().Update_TemplateMesh_Deformation(*setup, 0);
  ASSERT_NE(bent, nullptr);
  ExpectNear(bent->vertices()[0], {1, 2, 5}, 1e-6f, "bent on the CPU");
  EXPECT_EQ(Deformer()._Processing, Tarnwick::Processing::CPUSingleThreaded);
}

TEST_F(DeformedMeshes, PersistedListsOfDifferentLengthsKeepTheCommonPairs) {
  // Keys and values are paired by index up to the shorter list: 4 and 5 get the two values, and 6
  // is dropped without an entry.
  Deformer().PersistedKeys() = {4, 5, 6};
  Deformer().PersistedValues().resize(2);
  Deformer().OnAfterDeserialize();
  EXPECT_EQ(Deformer().DMBranches.size(), 2u);
  EXPECT_TRUE(Deformer().DMBranches.count(4) && Deformer().DMBranches.count(5));
}

TEST_F(DeformedMeshes, EditingOperations) {
  SetBranch(0, {{0, 0, 0}, {0, 0, 22.4f}});
  auto rail = Attach(0, "Rail", DeformationType::Deformation);
  rail->Spacing = 11.2f;
  // A length of 22.4 holds two spacings of 11.2, and two gaps need three copies. The result
  // replaces the Tiling of 2 set by Attach.
  SMDAPI::AutoTile(*rail, data->DictBranches.at(0));
  EXPECT_EQ(rail->Tiling, 3);
  EXPECT_EQ(Deformer()._TemplateMesh, 0);

  // Left differs from the expected Both, and one weight is filled in, so that the checks on the
  // copy would notice either of them being carried over.
  rail->_MeshTrim = Tarnwick::MeshTrim::Left;
  rail->Offset = {1, 2, 3};
  rail->RandomWeights = {{0.1f, 0.2f, 0.3f}};
  // The duplicate is not put on a branch: after rail is deleted below, the entry has no setups
  // left.
  auto copy = SMDAPI::Duplicate(Deformer(), *rail);
  EXPECT_EQ(copy->_MeshTrim, Tarnwick::MeshTrim::Both) << "the trim mode is not copied";
  EXPECT_EQ(copy->Offset, rail->Offset);
  EXPECT_EQ(copy->Tiling, 3);
  // Both setups point to the same material object, so a change to it through one shows in the
  // other.
  EXPECT_EQ(copy->Material, rail->Material);
  EXPECT_TRUE(copy->RandomWeights.empty()) << "the copy draws weights of its own";
  EXPECT_EQ(copy->name, "Rail");

  SMDAPI::Update_Branches(Deformer(), true);
  ASSERT_EQ(Shown(0)->subMeshCount(), 1);
  // Deleting also redraws: without a further update the mesh is empty and both the group names and
  // the renderer's slots are cleared.
  SMDAPI::Delete_TemplateMesh(Deformer(), rail, 0);
  EXPECT_TRUE(Entry(0).TemplateMeshes.empty());
  EXPECT_TRUE(Entry(0).MaterialNames.empty());
  EXPECT_EQ(Shown(0)->vertexCount(), 0);
  EXPECT_TRUE(RendererMaterials(0).empty());

  // A template with a material lends it to the setup; without one the setup gets a new one.
  GameObject* painted = MakeTemplate("Painted");
  // The local shared pointer keeps the material alive while Create_TemplateMesh reads it; the
  // renderer is handed just a raw pointer.
  auto paint = std::make_shared<engine::Material>("Paint", engine::ShaderKind::Lit);
  painted->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(paint.get());
  EXPECT_EQ(SMDAPI::Create_TemplateMesh(Deformer(), painted)->Material->name, "Paint");
  EXPECT_EQ(SMDAPI::Create_TemplateMesh(Deformer(), MakeTemplate("Bare"))->Material->name,
            "Diffuse");
  // Keys without an entry change nothing.
  SMDAPI::Set_TemplateMesh_BranchKey(Deformer(), copy, 9);
  EXPECT_FALSE(Deformer().DMBranches.count(9));
}

}  // namespace
