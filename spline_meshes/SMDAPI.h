#pragma once
// Editing operations for deformed meshes: adding the component to a spline, creating,
// duplicating, attaching and deleting setups, rebuilding branches (with or without fresh base
// layouts), refreshing material groups, and single settings. A dressed branch built in code:
//   auto* dm = SMDAPI::Add_DeformMesh(data);
//   auto rail = SMDAPI::Create_TemplateMesh(*dm, railTemplate);
//   SMDAPI::Set_DeformationType(*rail, DeformationType::Deformation);
//   SMDAPI::Set_TemplateMesh_BranchKey(*dm, rail, key);
//   SMDAPI::AutoTile(*rail, data.DictBranches.at(key));
//   SMDAPI::Update_Branches(*dm, true);
// Main thread only. Operations given a branch key without an entry change nothing.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "spline_meshes/DeformedMesh.h"
#include "spline_meshes/TemplateMesh.h"
#include "splines/BendaraData.h"
#include "splines/Branch.h"
#include "splines/Node.h"

namespace Tarnwick {

class SMDAPI {
 public:
  // --- Creation and structure ---
  // A DeformedMesh on the spline's object, pointed at `bendaraData`, with a bare holder
  // "DeformedMesh" when it has none. None when the spline has no object.
  static DeformedMesh* Add_DeformMesh(BendaraData& bendaraData);
  // A setup with the defaults for `templateMeshObject`, with the template's material (or a new
  // lit one); it belongs to no branch yet. Every branch gets an entry first.
  static TemplateMeshPtr Create_TemplateMesh(DeformedMesh& deformedMesh,
                                             engine::GameObject* templateMeshObject);
  static void Set_Template(TemplateMesh& templateMesh, engine::GameObject* templateObject,
                           const std::string& name);
  // A copy of the settings (not the trim mode, weights or layouts); it belongs to no branch yet.
  static TemplateMeshPtr Duplicate(DeformedMesh& deformedMesh, const TemplateMesh& templateMesh);
  // Appends the setup to the branch's list; draws nothing.
  static void Set_TemplateMesh_BranchKey(DeformedMesh& deformedMesh,
                                         const TemplateMeshPtr& templateMesh, int branchKey);
  // Removes the setup from the branch's list and redraws the branch with fresh base layouts.
  static void Delete_TemplateMesh(DeformedMesh& deformedMesh, const TemplateMeshPtr& templateMesh,
                                  int branchKey);

  // --- Rebuilding ---
  static void Update_Branch(DeformedMesh& deformedMesh, int branchKey, bool updateBaseMesh);
  static void Update_Branches(DeformedMesh& deformedMesh, bool updateBaseMesh);
  // Base layouts (if asked) of every branch; redraws only the branches through `node`.
  static void Update_Node(DeformedMesh& deformedMesh, Node* node, bool updateBaseMesh);
  static void Update_Branches_Materials(DeformedMesh& deformedMesh);
  // Material groups of one branch: setups with UniqueMat open a group (adding their material
  // when they have one and are visible); the holder's renderer gets the group materials.
  static void Update_Branch_Materials(DeformedMesh& deformedMesh, int branchKey);

  // --- Settings (plain reads and writes, no rebuild) ---
  static void Set_Processing(DeformedMesh& deformedMesh, Processing processing) {
    deformedMesh._Processing = processing;
  }
  static Processing Get_Processing(const DeformedMesh& deformedMesh) {
    return deformedMesh._Processing;
  }
  static engine::GameObject* Get_Template(const TemplateMesh& t) { return t.Template.get(); }
  static void Set_DeformationType(TemplateMesh& t, DeformationType v) { t._DeformationType = v; }
  static DeformationType Get_DeformationType(const TemplateMesh& t) { return t._DeformationType; }
  static void Set_MeshTrim(TemplateMesh& t, MeshTrim v) { t._MeshTrim = v; }
  static MeshTrim Get_MeshTrim(const TemplateMesh& t) { return t._MeshTrim; }
  static void Set_MirrorAxis(TemplateMesh& t, MirrorAxes v) { t._MirrorAxis = v; }
  static MirrorAxes Get_MirrorAxis(const TemplateMesh& t) { return t._MirrorAxis; }
  static void Set_Material(TemplateMesh& t, std::shared_ptr<engine::Material> mat) {
    t.Material = std::move(mat);
  }
  static engine::Material* Get_Material(const TemplateMesh& t) { return t.Material.get(); }
  static void Set_Rotation(TemplateMesh& t, engine::Vector3 rot) { t.Rotation = rot; }
  static engine::Vector3 Get_Rotation(const TemplateMesh& t) { return t.Rotation; }
  static void Set_Offset(TemplateMesh& t, engine::Vector3 offset) { t.Offset = offset; }
  static engine::Vector3 Get_Offset(const TemplateMesh& t) { return t.Offset; }
  static void Set_NonUniform_Scale(TemplateMesh& t, engine::Vector3 scale) { t.Scale = scale; }
  static engine::Vector3 Get_NodeUniform_Scale(const TemplateMesh& t) { return t.Scale; }
  static void Scale_Uniform(TemplateMesh& t, Switch value) { t.Uniform = value; }
  static void Set_Uniform_Scale(TemplateMesh& t, float uniformScale) {
    t.UniformScale = uniformScale;
  }
  static float Get_Uniform_Scale(const TemplateMesh& t) { return t.UniformScale; }
  static void Set_Spacing(TemplateMesh& t, float spacing) { t.Spacing = spacing; }
  static float Get_Spacing(const TemplateMesh& t) { return t.Spacing; }
  static void Set_Tiling(TemplateMesh& t, int tiling) { t.Tiling = tiling; }
  static int Get_Tiling(const TemplateMesh& t) { return t.Tiling; }
  static void Set_Placement(TemplateMesh& t, float placement) { t.Placement = placement; }
  static float Get_Placement(const TemplateMesh& t) { return t.Placement; }
  // Tiling = the copies that fit one per Spacing from the start, one extra included. Needs
  // Spacing > 0 (otherwise nothing changes).
  static void AutoTile(TemplateMesh& templateMesh, const Branch& branch);

 private:
  static void RefreshBendaraData(DeformedMesh& deformedMesh);
  static void RebuildAllBaseLayouts(DeformedMesh& deformedMesh);
};

}  // namespace Tarnwick
