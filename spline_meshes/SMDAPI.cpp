/*
 * Edits the setup lists of a DeformedMesh and asks the component to redraw. A setup starts out
 * detached, is attached to the entry of a branch, and is laid out and drawn by a later update
 * call. The update calls work in a fixed order: point the component at the current spline data,
 * rebuild the base layouts if asked, then draw, so that drawing finds layouts made from the same
 * data. Unknown branch keys and null setups are skipped without a report.
 */
#include "spline_meshes/SMDAPI.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/AssetRegistry.h"
#include "splines/Bendara.h"
#include "splines/BendaraAPI.h"

namespace Tarnwick {

DeformedMesh* SMDAPI::Add_DeformMesh(BendaraData& bendaraData) {
  Bendara* spline = bendaraData.Bendara.get();
  if (!spline) return nullptr;
  // Pointed at the spline before Awake runs, so it adopts this one and makes its holder.
  auto component = std::make_unique<DeformedMesh>();
  component->SetBendaraData(bendaraData);
  // The move leaves `component` empty, so the pointer returned by AddComponent is the one to use
  // from here on.
  auto* dm = static_cast<DeformedMesh*>(spline->gameObject()->AddComponent(std::move(component)));
  if (!dm->MeshHolder) dm->MeshHolder = BendaraAPI::AddMeshHolder(bendaraData, "DeformedMesh");
  return dm;
}

TemplateMeshPtr SMDAPI::Create_TemplateMesh(DeformedMesh& dm,
                                            engine::GameObject* templateMeshObject) {
  // Set_TemplateMesh_BranchKey ignores a key without an entry, so the entries have to exist before
  // the caller attaches the new setup.
  if (BendaraData* data = dm.BendaraData())
    for (int key : data->DictBranches.Keys()) dm.DMBranches_List_Adjust(key);
  auto setup = std::make_shared<TemplateMesh>();
  Set_Template(*setup, templateMeshObject,
               templateMeshObject ? templateMeshObject->name : std::string());
  if (templateMeshObject)
    if (auto* renderer = templateMeshObject->GetComponent<engine::MeshRenderer>())
      if (engine::Material* shared = renderer->sharedMaterial()) {
        // Keep the registry's own handle when the material came from a file.
        setup->Material = std::dynamic_pointer_cast<engine::Material>(
            engine::AssetRegistry::Cached(engine::AssetRegistry::PathOf(shared)));
        // The renderer gives out a bare pointer that the setup cannot share ownership of. A
        // material the registry does not hold is therefore copied, and later changes to the
        // renderer's material do not reach the setup.
        if (!setup->Material) setup->Material = std::make_shared<engine::Material>(*shared);
      }
  if (!setup->Material)
    setup->Material = std::make_shared<engine::Material>("Diffuse", engine::ShaderKind::Lit);
  return setup;
}

void SMDAPI::Set_Template(TemplateMesh& t, engine::GameObject* templateObject,
                          const std::string& name) {
  t.Template = templateObject;
  t.name = name;
}

TemplateMeshPtr SMDAPI::Duplicate(DeformedMesh&, const TemplateMesh& s) {
  auto d = std::make_shared<TemplateMesh>();
  d->Template = s.Template;
  // The template object's name wins while there is one, so a name given to the source setup by
  // hand is not carried over.
  d->name = s.Template ? s.Template->name : s.name;
  d->UniqueMat = s.UniqueMat;
  // The handle is copied, not the material: editing the material through one setup shows in the
  // other as well.
  d->Material = s.Material;
  d->_mat = s._mat;
  d->RandomOffset = s.RandomOffset;
  d->RandomRotation = s.RandomRotation;
  d->RandomScale = s.RandomScale;
  d->Offset = s.Offset;
  d->Rotation = s.Rotation;
  d->Scale = s.Scale;
  d->UniformScale = s.UniformScale;
  d->_MirrorAxis = s._MirrorAxis;
  d->ROffset = s.ROffset;
  d->RRotation = s.RRotation;
  d->RScale = s.RScale;
  d->RUniformScale = s.RUniformScale;
  d->LinkedSpacing = s.LinkedSpacing;
  d->Placement = s.Placement;
  d->Uniform = s.Uniform;
  d->Spacing = s.Spacing;
  d->Tiling = s.Tiling;
  d->LockRot = s.LockRot;
  d->_DeformationType = s._DeformationType;
  d->Visible = s.Visible;
  return d;
}

void SMDAPI::Set_TemplateMesh_BranchKey(DeformedMesh& dm, const TemplateMeshPtr& t, int branchKey) {
  auto it = dm.DMBranches.find(branchKey);
  if (it == dm.DMBranches.end() || !t) return;
  it->second.TemplateMeshes.push_back(t);
  // Selects the setup just appended: if the list held two before, the new index is 2.
  dm._TemplateMesh = static_cast<int>(it->second.TemplateMeshes.size()) - 1;
}

void SMDAPI::Delete_TemplateMesh(DeformedMesh& dm, const TemplateMeshPtr& t, int branchKey) {
  auto it = dm.DMBranches.find(branchKey);
  if (it == dm.DMBranches.end()) return;
  auto& list = it->second.TemplateMeshes;
  // Erases every occurrence of this pointer, so a setup attached twice to the branch goes
  // completely. A pointer that is not in the list removes nothing, yet the branch is still
  // redrawn.
  list.erase(std::remove(list.begin(), list.end(), t), list.end());
  dm._TemplateMesh = 0;
  Update_Branch(dm, branchKey, true);
}

void SMDAPI::RefreshBendaraData(DeformedMesh& dm) {
  // When the object has no Bendara the component keeps the data it was pointed at before.
  if (auto* spline = dm.GetComponent<Bendara>()) dm.SetBendaraData(spline->BendaraData);
}

void SMDAPI::RebuildAllBaseLayouts(DeformedMesh& dm) {
  BendaraData* data = dm.BendaraData();
  if (!data) return;
  for (int key : data->DictBranches.Keys()) {
    auto it = dm.DMBranches.find(key);
    if (it == dm.DMBranches.end()) continue;
    // The loop runs over a copy of the list, which holds the setups and keeps the iteration valid
    // even if a rebuild changes the original.
    const std::vector<TemplateMeshPtr> setups = it->second.TemplateMeshes;
    for (const TemplateMeshPtr& t : setups)
      if (t) dm.Update_Template_BaseMesh_Deformation(*t, key);
  }
}

void SMDAPI::Update_Branch(DeformedMesh& dm, int branchKey, bool updateBaseMesh) {
  RefreshBendaraData(dm);
  auto it = dm.DMBranches.find(branchKey);
  if (it == dm.DMBranches.end()) return;
  if (updateBaseMesh) {
    const std::vector<TemplateMeshPtr> setups = it->second.TemplateMeshes;
    for (const TemplateMeshPtr& t : setups)
      if (t) dm.Update_Template_BaseMesh_Deformation(*t, branchKey);
  }
  dm.DrawMesh_Branch(branchKey);
}

void SMDAPI::Update_Branches(DeformedMesh& dm, bool updateBaseMesh) {
  RefreshBendaraData(dm);
  if (updateBaseMesh) RebuildAllBaseLayouts(dm);
  dm.DrawMesh_Branches();
}

void SMDAPI::Update_Node(DeformedMesh& dm, Node* node, bool updateBaseMesh) {
  RefreshBendaraData(dm);
  if (updateBaseMesh) RebuildAllBaseLayouts(dm);
  dm.DrawMesh_Node(node);
}

void SMDAPI::Update_Branches_Materials(DeformedMesh& dm) {
  std::vector<int> keys;
  for (const auto& [key, entry] : dm.DMBranches) keys.push_back(key);
  for (int key : keys) Update_Branch_Materials(dm, key);
}

void SMDAPI::Update_Branch_Materials(DeformedMesh& dm, int branchKey) {
  auto it = dm.DMBranches.find(branchKey);
  if (it == dm.DMBranches.end()) return;
  DMBranch& entry = it->second;
  std::vector<engine::Material*> materials;
  entry.MaterialNames.clear();
  entry.SubMeshes.clear();
  for (const TemplateMeshPtr& t : entry.TemplateMeshes) {
    // A setup without UniqueMat opens no group and keeps the _mat it already had, so that index
    // has to name a group opened by another setup.
    if (!t || !t->UniqueMat) continue;
    if (t->Material && t->Visible) {
      materials.push_back(t->Material.get());
      entry.MaterialNames.push_back(t->Material->name);
    }
    entry.SubMeshes.emplace_back();
    // The index of the material pushed last: two visible setups with materials of their own get 0
    // and 1.
    t->_mat = static_cast<int>(entry.MaterialNames.size()) - 1;
  }
  if (engine::GameObject* holder = entry.MeshHolder.get())
    if (auto* renderer = holder->GetComponent<engine::MeshRenderer>())
      renderer->SetSharedMaterials(materials);
}

void SMDAPI::AutoTile(TemplateMesh& t, const Branch& branch) {
  // Written as a negated test so that NaN is turned away together with zero and negative spacing.
  if (!(t.Spacing > 0.0f)) return;
  // A branch of length 45 at spacing 11.2 gives 4.02, cut to 4, plus 1: five copies, the last
  // starting 44.8 after the first. Placement is not taken into account, so a shifted row needs its
  // Tiling lowered by the caller.
  t.Tiling = static_cast<int>(std::trunc(branch.Length / t.Spacing)) + 1;
}

}  // namespace Tarnwick
