#pragma once
// Sweeps a circle of fixed radius along every branch of the spline on this object, following each
// sample's tangent, normal and scale. The tubes of all branches are merged into one mesh in this
// object's local space and shown by a child mesh holder; the mesh is rebuilt whenever a spline is
// resampled.
// Depends on: splines (Bendara, sampling event), engine (core, render).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "splines/Bendara.h"
#include "splines/SplineEnums.h"

namespace Tarnwick {

class TubeMesh : public engine::Behaviour {
 public:
  // Tubes above this many vertices are not built: a typo in Segments would take all the memory.
  static constexpr double kMostVertices = 20'000'000;
  // Arrays of the branch being built, replaced at every branch build (n samples, S segments).
  struct Data {
    std::vector<engine::Vector3> Vertices;  // n * (S + 1)
    std::vector<engine::Vector3> Normals;   // n * (S + 1), length s * Radius (not normalised)
    std::vector<engine::Vector4> Tangents;  // n * (S + 1)
    std::vector<engine::Vector2> Uvs;       // n * (S + 1)
    std::vector<int> Triangles;             // (6n - 6) * S
  };

  Data _Data;
  engine::Ref<engine::GameObject> MeshHolder;      // (scene) child that shows the mesh
  engine::Ref<engine::MeshFilter> Mesh;            // found on the holder at creation
  engine::Ref<engine::MeshRenderer> MeshRenderer;  // found on the holder at creation
  std::shared_ptr<engine::Material> Material;      // (scene)
  Switch FlipFaces = Switch::Off;
  Switch TwoSided = Switch::Off;
  float UVRotation = 0;  // degrees
  float Radius = 0.2f;   // drawing units, before the per-sample scale
  int Segments = 4;      // sides of the cross-section, at least 1
  std::string AssetName;

  // The spline followed (the Bendara on this object, taken at creation), or none.
  Tarnwick::BendaraData* BendaraData() const;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Rebuilds the merged mesh of all branches, hands it to the mesh filter and gives the renderer
  // the material. With fewer than one segment nothing is built (an empty mesh, logged once).
  void DrawMesh_Branches();
  // The tube of one branch; none with fewer than one segment.
  std::unique_ptr<engine::Mesh> DrawMesh(const Branch& branch);
  // The steps of DrawMesh: each writes one entry of _Data as DrawMesh sized it, with the pose of
  // this object DrawMesh took.
  void Vertices(const Branch& branch, int outputIndex, int _bIndex, engine::Quaternion rot, int i);
  void Tangents(const Branch& branch, int outputIndex, int _bIndex);
  // Needs the position at outputIndex already written.
  void Normals(const Branch& branch, int outputIndex, int _bIndex);
  void Uvs(const Branch& branch, int t, int _bIndex, int i);
  // Writes the quad of ring vertex n, its predecessor and the next ring from position u of the
  // triangle list; returns the position after it.
  int Triangles(int n, int u);
  std::unique_ptr<engine::Mesh> CreateMesh();
  void Update_Spline(Node* node);

  template <class Archive> void Reflect(Archive& a) {
    a("MeshHolder", MeshHolder);
    a("Mesh", Mesh);
    a("MeshRenderer", MeshRenderer);
    a("Material", Material);
    a("FlipFaces", FlipFaces);
    a("TwoSided", TwoSided);
    a("UVRotation", UVRotation);
    a("Radius", Radius);
    a("Segments", Segments);
    a("AssetName", AssetName);
  }

 private:
  engine::Ref<Bendara> spline_;
  // Per build: the object's transform and the ring's unit circle, shared by every sample.
  engine::Matrix4x4 toLocal_, toWorld_;
  engine::Quaternion toLocalRotation_;
  std::vector<float> cos_, sin_;
  engine::Vector2 uvTurn_{1, 0};  // cosine and sine of UVRotation
  // The last sample's frame axes and local tangent, shared by its ring.
  engine::Quaternion frame_{0, 0, 0, 0};
  engine::Vector3 frameRight_, frameUp_, localTangent_;
  int tangentSample_ = -1;
  bool warnedSegments_ = false;
};

}  // namespace Tarnwick
