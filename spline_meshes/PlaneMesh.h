#pragma once
// Dresses every branch of the spline on this object with a flat ribbon of constant width that
// follows the branch's sampled centre line, tilt and scale. The ribbons of all branches are merged
// into one mesh in this object's local space and shown by a child mesh holder; the mesh is rebuilt
// whenever the spline is resampled.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "splines/Bendara.h"
#include "splines/BendaraData.h"
#include "splines/SplineEnums.h"

namespace Tarnwick {

class PlaneMesh : public engine::Behaviour {
 public:
  // Working collections: the branch being built only.
  std::vector<engine::Vector2> uvs;
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector3> normals;
  std::vector<engine::Vector4> tangents;
  std::vector<int> triangles;

  engine::Ref<engine::GameObject> MeshHolder;      // (scene) child that shows the mesh
  engine::Ref<engine::MeshFilter> Mesh;            // (scene) on the holder
  engine::Ref<engine::MeshRenderer> MeshRenderer;  // (scene) on the holder
  std::shared_ptr<engine::Material> Material;      // (scene)
  // The spline followed: the Bendara on this object, taken at creation. A handle, not a pointer
  // to its data, so a spline destroyed first reads as none.
  engine::Ref<Tarnwick::Bendara> spline;
  Switch FlipFaces = Switch::Off;
  Switch TwoSided = Switch::Off;
  float Width = 1;
  float UVRotation = 0;
  std::string AssetName;
  int j = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Rebuilds the combined mesh of all branches and hands it to the mesh filter.
  void DrawMesh_Branches();
  // The ribbon of one branch, or none for fewer than two samples.
  std::unique_ptr<engine::Mesh> DrawMesh(const Branch& branch);
  void Vertices(const Branch& branch, int i);
  void Normals(const Branch& branch, int i);
  void Tangents(const Branch& branch, int i);
  void Triangles();
  void Uvs(const Branch& branch);
  std::unique_ptr<engine::Mesh> CreateMesh();
  // Replaces the mesh's UVs by a top-down projection over its bounds.
  static void PlanarUvs(engine::Mesh& mesh);
  void Update_Spline(Node* node);
  // The followed spline's data, or none.
  Tarnwick::BendaraData* Data() const;

  template <class Archive> void Reflect(Archive& a) {
    a("MeshHolder", MeshHolder);
    a("Mesh", Mesh);
    a("MeshRenderer", MeshRenderer);
    a("Material", Material);
    a("FlipFaces", FlipFaces);
    a("TwoSided", TwoSided);
    a("Width", Width);
    a("UVRotation", UVRotation);
    a("AssetName", AssetName);
  }
};

}  // namespace Tarnwick
