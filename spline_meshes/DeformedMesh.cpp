/*
 * Builds one mesh per spline branch from its list of setups, either by bending a straight row of
 * template copies along the branch or by placing rigid copies on it. Spline events lead to
 * DrawMesh_Branch, which updates the mesh of each visible setup, groups the results by material
 * and hands the final mesh to the branch's holder object. Bending starts from the vertices stored
 * by Update_Template_BaseMesh_Deformation, so that layout has to exist first. The three back-ends
 * share SpareVertices as their output buffer, and the GPU one falls back to a single CPU thread.
 */
#include "spline_meshes/DeformedMesh.h"

#include <algorithm>
#include <random>

#include "engine/core/Log.h"
#include "engine/gpu/ComputeDevice.h"
#include "engine/jobs/JobSystem.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "spline_meshes/SMDAPI.h"
#include "splines/BendaraAPI.h"
#include "splines/DistanceDataClass.h"
#include "splines/SplineCreationClass.h"

namespace Tarnwick {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// Compares squared lengths, which spares a square root.
bool IsZero(Vector3 v) { return v.sqrMagnitude() < engine::Mathf::kSqrPointEpsilon; }

float Lerp(float a, float b, float w) { return a + (b - a) * w; }
Vector3 Lerp(Vector3 a, Vector3 b, float w) { return a + (b - a) * w; }

// The same weights on every run, so a fresh level looks the same each time it is built.
std::mt19937& WeightSource() {
  // One generator serves every DeformedMesh, so the weights a setup gets depend on how many were
  // drawn before it. Adding or reordering draws changes the look of everything built later.
  static std::mt19937 source(0x5EEDu);
  return source;
}
float Draw01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(WeightSource()); }

Vector3 MirrorScale(MirrorAxes axis) {
  switch (axis) {
    case MirrorAxes::X:
      return {-1, 1, 1};
    case MirrorAxes::Y:
      return {1, -1, 1};
    case MirrorAxes::Z:
      return {1, 1, -1};
    default:
      return Vector3::one();
  }
}

// Determinant of the rotation and scale part; the translation plays no role. A negative value
// means the transform mirrors: scale (-1, 1, 1) gives -1, while (-1, -1, 1) gives 1 and needs no
// turning.
float Determinant3(const Matrix4x4& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
         m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// Merges the recorded copies into one sub-mesh; mirror images get their triangles turned back
// so they face outwards like the others.
void MergeCopies(engine::Mesh& out, const std::vector<LayerCombineInstance>& records) {
  std::vector<engine::CombineInstance> combine;
  combine.reserve(records.size());
  for (const LayerCombineInstance& r : records) combine.push_back({r.mesh.get(), 0, r.transform});
  out.CombineMeshes(combine, true, true);
  std::vector<int> triangles = out.GetTriangles(0);
  size_t at = 0;
  bool flipped = false;
  for (const LayerCombineInstance& r : records) {
    const engine::Mesh* m = r.mesh.get();
    if (!m) continue;
    // The merged triangles follow the order of the records, so `at` marks where each copy's
    // indices begin. With two copies of 36 indices and the second one mirrored, indices 36 to 71
    // are treated, and a triangle (a, b, c) becomes (a, c, b).
    const size_t count = m->GetTriangles(0).size();
    if (Determinant3(r.transform) < 0.0f) {
      for (size_t i = at; i + 3 <= at + count && i + 2 < triangles.size(); i += 3)
        std::swap(triangles[i + 1], triangles[i + 2]);
      flipped = true;
    }
    at += count;
  }
  if (flipped) out.SetTriangles(std::move(triangles), 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation, events, persistence

Tarnwick::BendaraData* DeformedMesh::BendaraData() const {
  // Looked up on each call, so callers must be ready for null whenever no spline is attached.
  Tarnwick::Bendara* spline = Bendara.get();
  return spline ? &spline->BendaraData : nullptr;
}

void DeformedMesh::SetBendaraData(Tarnwick::BendaraData& data) { Bendara = data.Bendara; }

void DeformedMesh::Awake() {
  ComputeShader = engine::ComputeShader::LoadResource("ComputeShader");
  if (!ComputeShader) {
    engine::Log::Info("spline mesh", "Null compute shader");
    // Without the shader the back-end is switched here already, so the first draw does not have to
    // discover it.
    _Processing = Processing::CPUSingleThreaded;
  }
  if (!Bendara) Bendara = GetComponent<Tarnwick::Bendara>();
  Tarnwick::BendaraData* data = BendaraData();
  if (!data) return;
  // The common holder has to exist before the loop below, since new branch holders are parented to
  // it.
  if (!MeshHolder) MeshHolder = BendaraAPI::AddMeshHolder(*data, "DeformedMesh");
  for (int key : data->DictBranches.Keys()) DMBranches_List_Adjust(key);
}

void DeformedMesh::OnEnable() {
  Subscribe(SplineCreationClass::Update_Spline, &DeformedMesh::Update_Spline);
  Subscribe(BendaraAPI::Branch_Deleted, &DeformedMesh::Branch_Deleted);
  Subscribe(BendaraAPI::Branch_Added, &DeformedMesh::Branch_Added);
}

void DeformedMesh::Update_Spline(Node* node) {
  if (node)
    DrawMesh_Node(node);
  else
    DrawMesh_Branches();
}

// A key that this spline does not have creates nothing, because the adjustment checks the spline's
// own dictionary.
void DeformedMesh::Branch_Added(int branchKey) { DMBranches_List_Adjust(branchKey); }

void DeformedMesh::Branch_Deleted(int branchKey) {
  auto it = DMBranches.find(branchKey);
  if (it == DMBranches.end()) return;
  // The holder goes first: once the entry is erased, its handle to the object is lost.
  if (it->second.MeshHolder) engine::Object::DestroyImmediate(it->second.MeshHolder.get());
  DMBranches.erase(it);
}

void DeformedMesh::OnBeforeSerialize() {
  Keys.clear();
  Values.clear();
  for (const auto& [key, entry] : DMBranches) {
    // Keys[i] and Values[i] form one entry, so both lists must be filled in the same pass and
    // order.
    Keys.push_back(key);
    Values.push_back(entry);
  }
}

void DeformedMesh::OnAfterDeserialize() {
  DMBranches.clear();
  // Lists of unequal length load only their common part: three keys and two values give two
  // entries. If a key occurs twice, the first entry stays.
  const size_t n = std::min(Keys.size(), Values.size());
  for (size_t i = 0; i < n; ++i) DMBranches.emplace(Keys[i], std::move(Values[i]));
  Keys.clear();
  Values.clear();
  // A loaded scene shows its saved meshes at once, without rebuilding.
  for (auto& [key, entry] : DMBranches) {
    (void)key;
    engine::GameObject* holder = entry.MeshHolder.get();
    if (!holder || !entry.FinalOutputMesh) continue;
    if (auto* filter = holder->GetComponent<engine::MeshFilter>())
      filter->SetSharedMesh(entry.FinalOutputMesh.get());
  }
}

// ---------------------------------------------------------------------------------------------
// Holders and branch builds

const Branch* DeformedMesh::FindBranch(int branchKey) const {
  const Tarnwick::BendaraData* data = BendaraData();
  return data ? data->DictBranches.Find(branchKey) : nullptr;
}

// Brings DMBranches in line with the spline: adds an entry and holder object for branchKey if the
// spline has that branch, then drops all entries whose branch is gone. Since it can erase entries
// other than branchKey, iterators into DMBranches must be looked up again after a call.
void DeformedMesh::DMBranches_List_Adjust(int branchKey) {
  Tarnwick::BendaraData* data = BendaraData();
  if (!data) return;
  if (!DMBranches.count(branchKey) && data->DictBranches.ContainsKey(branchKey)) {
    DMBranch entry;
    engine::GameObject* holder =
        engine::GameObject::Create("branch " + std::to_string(branchKey), gameObject()->scene());
    holder->AddComponent<engine::MeshFilter>();
    holder->AddComponent<engine::MeshRenderer>();
    if (MeshHolder) holder->transform()->SetParent(MeshHolder->transform(), true);
    // Parenting keeps the world position, so the local position is cleared afterwards to put the
    // holder on its parent's origin.
    holder->transform()->SetLocalPosition(Vector3::zero());
    entry.MeshHolder = holder;
    DMBranches.emplace(branchKey, std::move(entry));
  }
  for (auto it = DMBranches.begin(); it != DMBranches.end();) {
    if (data->DictBranches.ContainsKey(it->first)) {
      ++it;
      continue;
    }
    if (it->second.MeshHolder) engine::Object::DestroyImmediate(it->second.MeshHolder.get());
    // Erasing yields the next iterator, which is why the loop header does not advance.
    it = DMBranches.erase(it);
  }
}

void DeformedMesh::DrawMesh_Branches() {
  Tarnwick::BendaraData* data = BendaraData();
  if (!data) return;
  for (int key : data->DictBranches.Keys()) {
    const Branch* branch = data->DictBranches.Find(key);
    auto it = DMBranches.find(key);
    // Branches without samples, without an entry or without setups are passed over and keep the
    // mesh they have.
    if (branch && !branch->Vertices.empty() && it != DMBranches.end() &&
        !it->second.TemplateMeshes.empty())
      DrawMesh_Branch(key);
  }
}

void DeformedMesh::DrawMesh_Node(Node* node) {
  if (!node || !node->SharedNodeData) return;
  // A copy of the list, so the loop does not depend on the node's own list while branches are
  // being rebuilt.
  const std::vector<int> keys = node->SharedNodeData->ConnectedBranches;
  for (int key : keys) {
    // A branch at this node may not have an entry yet; adjusting first lets the lookup below find
    // it.
    DMBranches_List_Adjust(key);
    const Branch* branch = FindBranch(key);
    auto it = DMBranches.find(key);
    if (branch && !branch->Vertices.empty() && it != DMBranches.end() &&
        !it->second.TemplateMeshes.empty())
      DrawMesh_Branch(key);
  }
}

// Rebuilds a branch from all its setups: each one updates its own mesh, MaterialsFilter merges
// them into FinalOutputMesh, and the holder's filter is pointed at the result. `output` is the
// mesh that MaterialsFilter fills, so the recalculations must follow that call.
void DeformedMesh::DrawMesh_Branch(int branchKey) {
  DMBranches_List_Adjust(branchKey);
  auto it = DMBranches.find(branchKey);
  if (it == DMBranches.end()) return;
  DMBranch& entry = it->second;
  engine::Mesh& output = entry.FinalOutputMesh.GetOrCreate("branch " + std::to_string(branchKey));

  // Setup meshes are in world space; the branch mesh is in this object's space.
  const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
  // Stands in for setups that are hidden, null or without a template. Each setup thus still gets
  // one entry, and entries[s] keeps matching TemplateMeshes[s], which MaterialsFilter relies on to
  // read the material.
  engine::Mesh empty;
  std::vector<engine::CombineInstance> entries;
  const std::vector<TemplateMeshPtr> setups = entry.TemplateMeshes;  // a draw may not edit the list
  for (const TemplateMeshPtr& setup : setups) {
    engine::Mesh* mesh = &empty;
    if (setup && setup->Visible && setup->Template) {
      mesh = setup->_DeformationType == DeformationType::Deformation
                 ? Update_TemplateMesh_Deformation(*setup, branchKey)
                 : Update_TemplateMesh_Alignement(*setup, branchKey);
    }
    entries.push_back({mesh, 0, toLocal});
  }
  MaterialsFilter(entries, branchKey);
  output.RecalculateTangents();
  output.RecalculateNormals();
  output.RecalculateBounds();
  if (engine::GameObject* holder = entry.MeshHolder.get())
    if (auto* filter = holder->GetComponent<engine::MeshFilter>()) filter->SetSharedMesh(&output);
}

void DeformedMesh::MaterialsFilter(const std::vector<engine::CombineInstance>& entries,
                                   int branchKey) {
  // Refreshes the branch's materials before they are counted. The loop below indexes SubMeshes by
  // material, so SubMeshes must hold at least as many items as MaterialNames by then.
  SMDAPI::Update_Branch_Materials(*this, branchKey);
  auto it = DMBranches.find(branchKey);
  if (it == DMBranches.end()) return;
  DMBranch& entry = it->second;
  const int groups = static_cast<int>(entry.MaterialNames.size());
  std::vector<engine::CombineInstance> parts;
  for (int m = 0; m < groups; ++m) {
    std::vector<engine::CombineInstance> members;
    for (size_t s = 0; s < entry.TemplateMeshes.size() && s < entries.size(); ++s) {
      const TemplateMeshPtr& setup = entry.TemplateMeshes[s];
      // A back-end returns null for a setup that has no base layout to bend; such entries are left
      // out here.
      if (setup && setup->_mat == m && entries[s].mesh) members.push_back(entries[s]);
    }
    // Setups with _mat 0, 1, 0 give group 0 from entries 0 and 2 and group 1 from entry 1. The
    // group is added even if it has no members, so that parts[m] always belongs to material m.
    engine::Mesh& group = entry.SubMeshes[static_cast<size_t>(m)].GetOrCreate("group");
    group.CombineMeshes(members, true, true);
    parts.push_back({&group, 0, Matrix4x4::identity()});
  }
  // Sub-meshes are kept apart this time, one per material group. The parts use identity because
  // the move to local space was already applied when the groups were merged.
  entry.FinalOutputMesh.GetOrCreate("branch " + std::to_string(branchKey))
      .CombineMeshes(parts, false, true);
}

// ---------------------------------------------------------------------------------------------
// Layouts

engine::Mesh* TemplateMesh::TemplateSharedMesh() const {
  engine::GameObject* go = Template.get();
  auto* filter = go ? go->GetComponent<engine::MeshFilter>() : nullptr;
  return filter ? filter->sharedMesh() : nullptr;
}

// Makes the weight lists fit Tiling while keeping the weights already drawn, so raising Tiling
// from 3 to 5 leaves the first three copies as they were and draws two new sets. Lowering it drops
// the surplus, and raising it again draws fresh numbers. A negative Tiling counts as 0.
void DeformedMesh::Randomization(TemplateMesh& tm) {
  const size_t wanted = static_cast<size_t>(std::max(tm.Tiling, 0));
  if (tm.RandomWeights.size() >= wanted) {
    tm.RandomWeights.resize(wanted);
    if (tm.OffsetRandomWeights.size() > wanted) tm.OffsetRandomWeights.resize(wanted);
  }
  while (tm.RandomWeights.size() < wanted) {
    // Three numbers for the rotation and scale weights, then three for the offset.
    float a = Draw01(), b = Draw01(), c = Draw01();
    tm.RandomWeights.push_back({a, b, c});
    a = Draw01(), b = Draw01(), c = Draw01();
    tm.OffsetRandomWeights.push_back({a, b, c});
  }
}

// Applies the setup's offset, rotation and scale to copy number i. Offset weights work per axis,
// whereas one weight blends the whole rotation and another the whole scale: Scale (1, 1, 1) and
// RScale (3, 1, 2) at weight 0.5 give (2, 1, 1.5). An index beyond the stored weights uses zero,
// which yields the unrandomised values.
void DeformedMesh::TransformMesh(Transform& copy, TemplateMesh& tm, int i) {
  Randomization(tm);
  const size_t c = static_cast<size_t>(std::max(i, 0));
  const Vector3 weights = c < tm.RandomWeights.size() ? tm.RandomWeights[c] : Vector3::zero();
  const Vector3 offsetWeights =
      c < tm.OffsetRandomWeights.size() ? tm.OffsetRandomWeights[c] : Vector3::zero();
  using engine::Mathf::Clamp01;

  Vector3 offset = tm.Offset;
  if (tm.RandomOffset)
    offset = {Lerp(tm.Offset.x, tm.ROffset.x, Clamp01(offsetWeights.x)),
              Lerp(tm.Offset.y, tm.ROffset.y, Clamp01(offsetWeights.y)),
              Lerp(tm.Offset.z, tm.ROffset.z, Clamp01(offsetWeights.z))};
  const Vector3 rotation =
      tm.RandomRotation ? Lerp(tm.Rotation, tm.RRotation, Clamp01(weights.x)) : tm.Rotation;
  Vector3 scale;
  if (tm.Uniform == Switch::Off) {
    scale = tm.RandomScale ? Lerp(tm.Scale, tm.RScale, Clamp01(weights.y)) : tm.Scale;
  } else {
    const float u = tm.RandomScale ? Lerp(tm.UniformScale, tm.RUniformScale, Clamp01(weights.y))
                                   : tm.UniformScale;
    scale = {u, u, u};
  }

  // The order matters. Locking keeps only the turn about y and comes first, so the offset follows
  // the locked direction; the setup's own rotation comes last and therefore does not swing the
  // offset.
  if (tm.LockRot == Switch::On) copy.SetRotation(Quaternion::Euler(0, copy.eulerAngles().y, 0));
  if (!IsZero(offset)) copy.SetPosition(copy.position() + copy.rotation() * offset);
  if (!IsZero(rotation)) copy.Rotate(rotation);
  if (!IsZero(scale - Vector3::one())) copy.SetLocalScale(scale);
}

// Records a transform for each copy and merges them all into Template_DeformedMesh. `place` moves
// the parent to the spot of copy c and returns the branch's scale there; the child then takes the
// setup's own offset, rotation and scale. Two temporary objects do this for all copies, so each
// round starts by resetting them.
template <class Place> void DeformedMesh::Layout(TemplateMesh& tm, int count, Place place) {
  engine::Mesh* source = tm.TemplateSharedMesh();
  engine::Scene* scene = gameObject()->scene();
  engine::GameObject* parent = engine::GameObject::Create("parent", scene);
  engine::GameObject* instance =
      engine::GameObject::Create(tm.Template ? tm.Template->name : tm.name, scene);
  Transform* p = parent->transform();
  Transform* copy = instance->transform();
  copy->SetParent(p, false);
  const Vector3 mirror = MirrorScale(tm._MirrorAxis);

  tm.LayerCombineInstances.clear();
  for (int c = 0; c < count; ++c) {
    p->SetPosition(Vector3::zero());
    p->SetRotation(Quaternion::identity());
    p->SetLocalScale(Vector3::one());
    const float branchScale = place(c, *p);
    copy->SetLocalPosition(Vector3::zero());
    copy->SetRotation(p->rotation());
    copy->SetLocalScale(Vector3::one());
    TransformMesh(*copy, tm, c);
    // The branch's scale affects the distance from the spline as well as the size: an offset of 2
    // and a scale of 0.5 become 6 and 1.5 where the branch's scale is 3.
    copy->SetLocalPosition(copy->localPosition() * branchScale);
    copy->SetLocalScale(copy->localScale() * branchScale);
    tm.LayerCombineInstances.push_back({source, copy->localToWorldMatrix()});
    if (tm._MirrorAxis != MirrorAxes::none) {
      // Mirroring the parent reflects the finished child in the parent's own frame, so a copy at
      // local x = 2 gets a twin at x = -2. It has to follow TransformMesh, which sets world
      // positions and rotations.
      p->SetLocalScale(mirror);
      tm.LayerCombineInstances.push_back({source, copy->localToWorldMatrix()});
      p->SetLocalScale(Vector3::one());
    }
  }
  engine::Object::DestroyImmediate(parent);
  MergeCopies(tm.Template_DeformedMesh.GetOrCreate(tm.name), tm.LayerCombineInstances);
}

namespace {
// Copies that fit one per Spacing from the start, one extra included, at most Tiling.
int CopyCount(const TemplateMesh& tm, float length) {
  // Refuses zero, negative and not-a-number spacing. Length 10 with Spacing 3 gives trunc(3.33) +
  // 1 = 4 copies, at 0, 3, 6 and 9; a Tiling of 2 cuts that to 2. Working in double until after
  // the clamp keeps a tiny Spacing from overflowing an int.
  if (!(tm.Spacing > 0.0f)) return 0;
  const double fit = std::trunc(static_cast<double>(length) / tm.Spacing) + 1.0;
  const double n = std::clamp(static_cast<double>(tm.Tiling), 0.0, std::max(fit, 0.0));
  return static_cast<int>(n);
}
}  // namespace

// Lays the copies out in a straight row along z, where z later serves as the distance along the
// branch, and stores the vertices as the base for bending. Bending replaces only the mesh's
// positions, so the triangles made here stay in use. Changes to the template, its transforms or
// its spacing show up in a bend only after this has run again.
void DeformedMesh::Update_Template_BaseMesh_Deformation(TemplateMesh& tm, int branchKey) {
  tm.Template_DeformedMesh.GetOrCreate(tm.name);
  const Branch* branch = FindBranch(branchKey);
  if (!branch) return;
  const int n = CopyCount(tm, branch->Length);
  Layout(tm, n, [&](int c, Transform& parent) {
    // Placement 2 and Spacing 3 put the copies at z = 2, 5 and 8. The scale stays 1 because the
    // branch's scale is part of the samples given to the bending.
    parent.SetPosition({0, 0, tm.Placement + tm.Spacing * static_cast<float>(c)});
    return 1.0f;
  });
  tm.BaseMeshData.Vertices = tm.Template_DeformedMesh->vertices();
}

// Places unbent copies, each taking position, rotation and scale from the branch at its own
// distance. Without a template or with fewer than two samples, the mesh is returned as it last
// was.
engine::Mesh* DeformedMesh::Update_TemplateMesh_Alignement(TemplateMesh& tm, int branchKey) {
  engine::Mesh& output = tm.Template_DeformedMesh.GetOrCreate(tm.name);
  const Branch* branch = FindBranch(branchKey);
  if (!tm.Template || !branch || branch->Vertices.size() < 2) return &output;
  const int n = CopyCount(tm, branch->Length);
  Layout(tm, n, [&](int c, Transform& parent) {
    const DistanceData at = DistanceDataClass::DataExtraction(
        *branch, tm.Placement + tm.Spacing * static_cast<float>(c));
    parent.SetPosition(at.Position);
    parent.SetRotation(at.Rotation);
    // A negative index is read as the first sample; one past the end of the scale list falls back
    // to scale 1.
    const size_t k = static_cast<size_t>(std::max(at.Index, 0));
    return k < branch->VerticesScale.size() ? branch->VerticesScale[k] : 1.0f;
  });
  return &output;
}

// ---------------------------------------------------------------------------------------------
// Back-ends

engine::Mesh* DeformedMesh::Update_TemplateMesh_Deformation(TemplateMesh& tm, int branchKey) {
  // Read anew for every setup, so once GPU has switched _Processing, the setups that follow go
  // straight to the CPU.
  switch (_Processing) {
    case Processing::CPUMultiThreaded:
      return MultiThreaded(tm, branchKey);
    case Processing::GPU:
      return GPU(tm, branchKey);
    default:
      return SingleThreaded(tm, branchKey);
  }
}

bool DeformedMesh::FillSplineData(const Branch& branch,
                                  std::vector<Tarnwick::SplineData>& out) const {
  // Rotation, distance and scale lists must each cover all the vertices, as they are read with the
  // same index. Otherwise `out` is left untouched and the caller keeps the mesh's present
  // positions.
  const size_t n = branch.Vertices.size();
  if (n < 2 || branch.VerticesRotation.size() < n || branch.VerticesDistance.size() < n ||
      branch.VerticesScale.size() < n)
    return false;
  out.resize(n);
  for (size_t k = 0; k < n; ++k)
    out[k] = {branch.Vertices[k], branch.VerticesRotation[k], branch.VerticesDistance[k],
              branch.VerticesScale[k]};
  return true;
}

namespace {
// The output mesh when the setup has a base layout to bend, else none.
engine::Mesh* BendTarget(TemplateMesh& tm) {
  engine::Mesh* mesh = tm.Template_DeformedMesh.get();
  if (!mesh || tm.BaseMeshData.Vertices.empty()) return nullptr;
  return mesh;
}
}  // namespace

engine::Mesh* DeformedMesh::SingleThreaded(TemplateMesh& tm, int branchKey) {
  engine::Mesh* mesh = BendTarget(tm);
  const Branch* branch = FindBranch(branchKey);
  std::vector<Tarnwick::SplineData> samples;
  if (!mesh || !branch || !FillSplineData(*branch, samples)) return mesh;
  const std::vector<Vector3>& base = tm.BaseMeshData.Vertices;
  std::vector<Vector3>& positions = SpareVertices;
  // The swap at the end leaves another buffer in SpareVertices, so its size has to be set again
  // before each bend, and before the job is given the buffer.
  positions.resize(base.size());
  // The job's mapping, run in order on this thread: it answers the same distance query per vertex.
  MeshDeformationJob job;
  job.outputVertices = positions;
  job.inputs = {reinterpret_cast<const InputIjob*>(base.data()), base.size()};
  job.splineData = samples;
  job.placement = tm.Placement;
  job.meshTrim = static_cast<int>(tm._MeshTrim);
  // Prepare comes after all fields are set and before the first range is executed; MultiThreaded
  // keeps the same order.
  job.Prepare();
  job.ExecuteRange(0, static_cast<int>(base.size()));
  mesh->SwapVertices(positions);
  return mesh;
}

// Does the same work as SingleThreaded with the vertices split into ranges. Each bend reads the
// stored base and not the mesh, so repeated draws do not add up their deformations.
engine::Mesh* DeformedMesh::MultiThreaded(TemplateMesh& tm, int branchKey) {
  engine::Mesh* mesh = BendTarget(tm);
  const Branch* branch = FindBranch(branchKey);
  std::vector<Tarnwick::SplineData> splineData;
  if (!mesh || !branch || !FillSplineData(*branch, splineData)) return mesh;
  const std::vector<Vector3>& base = tm.BaseMeshData.Vertices;
  const int count = static_cast<int>(base.size());
  std::vector<Vector3>& outputVertices = SpareVertices;
  outputVertices.resize(base.size());
  // The base layout already has the job's input layout (12 bytes of x, y, z per vertex): the job
  // reads it in place instead of from a copy, which would cost as much as the bending.
  const std::span<const InputIjob> inputs{reinterpret_cast<const InputIjob*>(base.data()), base.size()};

  MeshDeformationJob job;
  job.outputVertices = outputVertices;
  job.inputs = inputs;
  job.splineData = splineData;
  job.placement = tm.Placement;
  job.meshTrim = static_cast<int>(tm._MeshTrim);
  job.Prepare();
  // An even share per worker: 8000 vertices and 8 workers give 1000. The ranges use the job and
  // its local buffers by reference, so all of them must be finished before the swap below.
  engine::JobSystem::ParallelFor(count, count / engine::JobSystem::workerCount(),
                                 [&job](int begin, int end) { job.ExecuteRange(begin, end); });
  mesh->SwapVertices(outputVertices);
  return mesh;
}

// Uploads the samples and base vertices, runs the kernel and reads the new positions back. The
// mesh is not touched until the read has succeeded, so either fallback can bend the same setup
// from the start on the CPU.
engine::Mesh* DeformedMesh::GPU(TemplateMesh& tm, int branchKey) {
  engine::Mesh* mesh = BendTarget(tm);
  const Branch* branch = FindBranch(branchKey);
  if (!mesh || !branch || branch->Vertices.size() < 2) return mesh;
  std::string why;
  if (!ComputeShader || !engine::ComputeDevice::supportsComputeShaders(&why)) {
    // Once per program: the CPU takes over for good.
    static bool told = false;
    if (!told)
      engine::Log::Info("spline mesh",
                        ComputeShader ? why + "; bending on the CPU" : "Null compute shader");
    told = true;
    _Processing = Processing::CPUSingleThreaded;
    return SingleThreaded(tm, branchKey);
  }
  const size_t n = branch->Vertices.size();
  const std::vector<Vector3>& base = tm.BaseMeshData.Vertices;
  ComputeShader->SetInt("SplineVerticesCount", static_cast<int>(n));
  ComputeShader->SetInt("MeshTrim", static_cast<int>(tm._MeshTrim));

  SplineStruct.resize(n);
  for (size_t k = 0; k < n; ++k)
    SplineStruct[k] = {branch->Vertices[k], branch->VerticesRotation[k],
                       branch->VerticesDistance[k], branch->VerticesScale[k]};
  // A record is nine floats, three for position, four for rotation and one each for distance and
  // scale, hence 36 bytes. The kernel's struct has to keep the same order and size.
  SplineBuffer = std::make_unique<engine::ComputeBuffer>(static_cast<int>(n), 36);
  SplineBuffer->SetData(SplineStruct);
  ComputeShader->SetBuffer(0, "SplineStruct", *SplineBuffer);

  // The base layout already has the input record's layout (12 bytes of x, y, z): it goes up as it
  // is, and the kernel writes every output record, so nothing is uploaded for the output.
  InputBuffer = std::make_unique<engine::ComputeBuffer>(static_cast<int>(base.size()), 12);
  InputBuffer->SetData(base);
  ComputeShader->SetBuffer(0, "InputStruct", *InputBuffer);

  OutputBuffer = std::make_unique<engine::ComputeBuffer>(static_cast<int>(base.size()), 12);
  ComputeShader->SetBuffer(0, "OutputStruct", *OutputBuffer);

  std::vector<Vector3>& positions = SpareVertices;
  positions.resize(base.size());
  // The positions are read back only if the dispatch succeeded; a failure in either step leads to
  // the CPU path below.
  const bool ran = ComputeShader->Dispatch(0, 1024, 1, 1, &why) && OutputBuffer->GetData(positions);
  // The buffers are released on success and failure alike, before any fallback begins.
  SplineBuffer.reset();
  InputBuffer.reset();
  OutputBuffer.reset();
  if (!ran) {
    static bool told = false;
    if (!told) engine::Log::Error("spline mesh", why + "; bending on the CPU");
    told = true;
    // The switch applies to this object from now on, while the message above appears once for the
    // whole program.
    _Processing = Processing::CPUSingleThreaded;
    return SingleThreaded(tm, branchKey);
  }
  mesh->SwapVertices(positions);
  return mesh;
}

}  // namespace Tarnwick
