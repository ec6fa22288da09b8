#pragma once
// Dresses the branches of the spline on this object with rows of template copies (rails, fences,
// posts): per branch a list of TemplateMesh setups, all merged into one mesh with one sub-mesh per
// material group, shown by a holder object "branch KEY" under MeshHolder. Keeps in step with the
// spline: a resampled node rebuilds the branches through it, a full resampling rebuilds all, and
// holders come and go with branches. `Deformation` setups are bent by the back-end chosen in
// _Processing: a main-thread loop, a parallel-for on the worker threads, or a compute program.
// Setups, their random weights, base layouts and output meshes are saved with the scene.
// Depends on: splines, engine (core, render, jobs, gpu).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/gpu/ComputeBuffer.h"
#include "engine/gpu/ComputeShader.h"
#include "engine/render/Mesh.h"
#include "spline_meshes/MeshDeformationJob.h"
#include "spline_meshes/SavedMesh.h"
#include "spline_meshes/TemplateEnums.h"
#include "spline_meshes/TemplateMesh.h"
#include "splines/Bendara.h"
#include "splines/BendaraData.h"
#include "splines/Node.h"

namespace Tarnwick {

// Per-branch state of a DeformedMesh.
struct DMBranch {
  engine::Ref<engine::GameObject> MeshHolder;   // "branch KEY", with a mesh filter and renderer
  SavedMesh FinalOutputMesh;                    // one sub-mesh per material group
  std::vector<std::string> MaterialNames;       // one per group, in sub-mesh order
  std::vector<SavedMesh> SubMeshes;             // working meshes (not saved)
  std::vector<TemplateMeshPtr> TemplateMeshes;  // in drawing order

  template <class Archive> void Reflect(Archive& a) {
    a("MeshHolder", MeshHolder);
    a("FinalOutputMesh", FinalOutputMesh);
    a("MaterialNames", MaterialNames);
    a("TemplateMeshes", TemplateMeshes);
  }
};

// GPU records (strides 36 and 12).
struct SplineStruct {
  engine::Vector3 Position;
  engine::Quaternion Rotation;
  float Distance = 0;
  float Scale = 1;
};
struct InputStruct {
  engine::Vector3 vertex;
};
struct OutputStruct {
  engine::Vector3 vertex;
};
static_assert(sizeof(SplineStruct) == 36 && sizeof(InputStruct) == 12 &&
              sizeof(OutputStruct) == 12);

class DeformedMesh : public engine::Behaviour {
 public:
  std::shared_ptr<engine::ComputeShader> ComputeShader;  // loaded at creation
  std::unique_ptr<engine::ComputeBuffer> SplineBuffer;   // GPU working buffers, per call
  std::vector<Tarnwick::SplineStruct> SplineStruct;
  std::unique_ptr<engine::ComputeBuffer> InputBuffer;
  std::vector<Tarnwick::InputStruct> InputStruct;
  std::unique_ptr<engine::ComputeBuffer> OutputBuffer;
  std::vector<Tarnwick::OutputStruct> OutputStruct;
  // The output mesh's previous vertices: the next bend overwrites them all, so it writes there
  // instead of into a fresh array (zero-filling and faulting in megabytes cost as much as the bend).
  std::vector<engine::Vector3> SpareVertices;
  Processing _Processing = Processing::CPUSingleThreaded;
  std::map<int, DMBranch> DMBranches;                // by branch key
  int _TemplateMesh = 0;                             // the setup last attached to a branch
  int ToolBareSelection = 0;                         // kept, not used
  static inline TemplateMeshPtr CopiedTemplateMesh;  // kept, not used
  // The spline, through its component (taken from this object at creation when unset).
  engine::Ref<Tarnwick::Bendara> Bendara;
  engine::Ref<engine::GameObject> MeshHolder;                    // parent of the per-branch holders
  Tarnwick::Axes Axes = Tarnwick::Axes::X;                       // kept, not used
  Tarnwick::MirrorAxes MirrorAxes = Tarnwick::MirrorAxes::none;  // kept, not used
  Tarnwick::DeformationType DeformationType = Tarnwick::DeformationType::Deformation;  // kept

  // The spline's data, or none once the spline is gone.
  Tarnwick::BendaraData* BendaraData() const;
  // Points the component at the spline that owns `data`.
  void SetBendaraData(Tarnwick::BendaraData& data);

  void Awake() override;
  void OnEnable() override;

  // An entry (and holder) for branchKey when it names a branch; drops entries of gone branches.
  void DMBranches_List_Adjust(int branchKey);
  void DrawMesh_Branches();
  void DrawMesh_Node(Node* node);
  void DrawMesh_Branch(int branchKey);
  // The setup's bent output mesh, by the back-end of _Processing; none without a base layout.
  engine::Mesh* Update_TemplateMesh_Deformation(TemplateMesh& templateMesh, int branchKey);
  engine::Mesh* SingleThreaded(TemplateMesh& templateMesh, int branchKey);
  engine::Mesh* MultiThreaded(TemplateMesh& templateMesh, int branchKey);
  engine::Mesh* GPU(TemplateMesh& templateMesh, int branchKey);
  // Rigid copies along the branch, in world space; returns Template_DeformedMesh.
  engine::Mesh* Update_TemplateMesh_Alignement(TemplateMesh& templateMesh, int branchKey);
  // The straight base layout along +z.
  void Update_Template_BaseMesh_Deformation(TemplateMesh& templateMesh, int branchKey);
  // Offset, rotation and scale of copy number i, applied to the copy's transform.
  static void TransformMesh(engine::Transform& copy, TemplateMesh& templateMesh, int i);
  // Brings both weight lists to exactly Tiling entries, drawing new weights only for new copies.
  static void Randomization(TemplateMesh& templateMesh);
  // Merges the setups' meshes (one entry per setup, in order) into the branch mesh by group.
  void MaterialsFilter(const std::vector<engine::CombineInstance>& entries, int branchKey);

  void Update_Spline(Node* node);
  void Branch_Added(int branchKey);
  void Branch_Deleted(int branchKey);

  void OnBeforeSerialize();
  void OnAfterDeserialize();

  template <class Archive> void Reflect(Archive& a) {
    a("_Processing", _Processing);
    a("_TemplateMesh", _TemplateMesh);
    a("ToolBareSelection", ToolBareSelection);
    a("Bendara", Bendara);
    a("MeshHolder", MeshHolder);
    a("Axes", Axes);
    a("MirrorAxes", MirrorAxes);
    a("DeformationType", DeformationType);
    a("Keys", Keys);
    a("Values", Values);
  }

  // The persisted mirror of DMBranches, for tests.
  std::vector<int>& PersistedKeys() { return Keys; }
  std::vector<DMBranch>& PersistedValues() { return Values; }

 private:
  const Branch* FindBranch(int branchKey) const;
  // Copies of `templateMesh` laid out by `place(c, parent)`; merges them into its output mesh.
  template <class Place> void Layout(TemplateMesh& templateMesh, int count, Place place);
  // The branch samples as job records; false with fewer than two.
  bool FillSplineData(const Branch& branch, std::vector<Tarnwick::SplineData>& out) const;
  std::vector<int> Keys;
  std::vector<DMBranch> Values;
};

}  // namespace Tarnwick
