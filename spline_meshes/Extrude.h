#pragma once
// Solid shapes from the outlines of the spline on this object: each branch's samples (typically a
// closed branch lying flat) are raised into a wall along one axis of the spline object, optionally
// bent in or out with height by a profile curve; or filled with a flat cap found by ear clipping;
// or both; or made a hollow wall of some thickness with rims. The shapes of all branches are
// merged into one mesh in this object's local space and shown by a child mesh holder.
// Builds on request only (DrawMesh_Branches): it does not follow spline events.
// Depends on: splines (Bendara), engine (core, math, render).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "splines/Bendara.h"
#include "splines/SplineEnums.h"

namespace Tarnwick {

enum class ExtrudeParts : int32_t { BodyOnly = 0, CapOnly = 1, CapAndBody = 2, Shell = 3 };

class Extrude : public engine::Behaviour {
 public:
  // Shapes above this many vertices are not built: a typo in Rings would take all the memory.
  static constexpr double kMostVertices = 20'000'000;
  std::shared_ptr<engine::Material> Material;      // (scene)
  engine::Ref<engine::GameObject> MeshHolder;      // (scene) child that shows the mesh
  engine::Ref<engine::MeshFilter> Mesh;            // (scene) on the holder
  engine::Ref<engine::MeshRenderer> MeshRenderer;  // (scene) on the holder
  Tarnwick::ExtrudeParts ExtrudeParts = Tarnwick::ExtrudeParts::BodyOnly;
  Switch TwoSided = Switch::Off;
  Switch FlipFaces = Switch::Off;
  std::string AssetName;
  float UVRotation = 0;  // degrees, body and cap UVs
  float Height = 10;     // drawing units along the extrusion axis
  int Rings = 0;         // intermediate rings between bottom and top, at least 0
  float Radius = 2;      // wall thickness of the Shell, drawing units
  // Wall profile: sideways push (drawing units, before CurvePower) over the height fraction 0..1.
  engine::AnimationCurve AnimationCurve;
  float CurvePower = 1;

  // Working meshes, made at creation; the last branch's pieces stay in them after a build.
  std::unique_ptr<engine::Mesh> ExteriorBodyMesh;  // outer wall of the Shell
  std::unique_ptr<engine::Mesh> InteriorBodyMesh;  // the wall
  std::unique_ptr<engine::Mesh> UpCapMesh;         // top cap or top rim
  std::unique_ptr<engine::Mesh> DownCapMesh;       // bottom cap or bottom rim
  std::unique_ptr<engine::Mesh> BranchOutputMesh;  // the shape of the branch built last

  // The spline whose branches are the outlines (the Bendara on this object), or none.
  Tarnwick::BendaraData* BendaraData() const;

  void Awake() override;
  void OnDestroy() override;

  // Builds the merged mesh of all branches (normals and tangents recomputed) and hands it to the
  // mesh filter. With Rings below 0 nothing is built (an empty mesh, logged once).
  void DrawMesh_Branches();
  // The shape chosen by ExtrudeParts for one branch (kept in BranchOutputMesh).
  engine::Mesh* DrawMeshOnBranch(const Branch& branch);
  // Each returns the mesh it built: the wall and the cap are working meshes, the other two are
  // new meshes kept in BranchOutputMesh.
  engine::Mesh* BodyOnly(const Branch& branch);
  engine::Mesh* CapOnly(const Branch& branch);
  engine::Mesh* CapAndBody(const Branch& branch);
  engine::Mesh* Shell(const Branch& branch);

  // Fills `triangles` from position c by clipping ears off the outline `indices` (vertex indices
  // of DownCapMesh), scanning from the front each time. Where no ear is left, the rest stays 0.
  void Triangulate_EarClipping(std::vector<int>& indices, std::vector<int>& triangles, int c);
  // Whether the vertex at position r of `indices` is an ear: no other outline vertex strictly
  // inside its triangle and a turn the right way about the reference axis.
  bool FindConcaveVertex(const std::vector<int>& indices, int r) const;
  // Strictly inside: points on an edge or a corner are not.
  static bool PointInTriangle(engine::Vector3 p, engine::Vector3 a, engine::Vector3 b,
                              engine::Vector3 c);
  // Strictly on the same side of the line a-b.
  static bool SameSide(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 a,
                       engine::Vector3 b);

  template <class Archive> void Reflect(Archive& a) {
    a("Material", Material);
    a("MeshHolder", MeshHolder);
    a("Mesh", Mesh);
    a("MeshRenderer", MeshRenderer);
    a("ExtrudeParts", ExtrudeParts);
    a("TwoSided", TwoSided);
    a("FlipFaces", FlipFaces);
    a("AssetName", AssetName);
    a("UVRotation", UVRotation);
    a("Height", Height);
    a("Rings", Rings);
    a("Radius", Radius);
    a("AnimationCurve", AnimationCurve);
    a("CurvePower", CurvePower);
  }

 private:
  // The extrusion axis: the spline object's forward, up or right for ReferenceAxis Z, Y or X.
  engine::Vector3 ExtrusionAxis() const;
  RefAxis ReferenceAxis() const;

  engine::Ref<Bendara> spline_;
  bool warnedRings_ = false;
};

}  // namespace Tarnwick
