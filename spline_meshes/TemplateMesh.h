#pragma once
// One setup of a DeformedMesh: a row of copies of a template mesh along a branch, with per-copy
// offset, rotation and scale (each optionally varied between two ends by saved random weights)
// and an optional mirror copy. `Deformation` setups keep a straight base layout along +z that a
// back-end bends onto the branch; `Alignement` setups place rigid copies on every draw.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "spline_meshes/SavedMesh.h"
#include "spline_meshes/TemplateEnums.h"
#include "splines/SplineEnums.h"

namespace Tarnwick {

// The straight base layout: vertex positions in which z is the distance along the branch.
struct BaseMeshData {
  std::vector<engine::Vector3> Vertices;
  template <class Archive> void Reflect(Archive& a) { a("Vertices", Vertices); }
};

// One recorded copy of the last layout: the template mesh and the copy's local-to-world matrix.
struct LayerCombineInstance {
  engine::Ref<engine::Mesh> mesh;
  engine::Matrix4x4 transform;
};

class TemplateMesh {
 public:
  std::string name;
  std::shared_ptr<engine::Material> Material;
  // Its mesh filter's shared mesh is what is copied.
  engine::Ref<engine::GameObject> Template;
  std::vector<LayerCombineInstance> LayerCombineInstances;  // not saved
  std::vector<engine::Vector3> Vertices;                    // kept, not used
  engine::Vector3 Offset;    // along each copy's own axes, drawing units
  engine::Vector3 Rotation;  // Euler degrees about each copy's own axes
  engine::Vector3 Scale = engine::Vector3::one();
  float UniformScale = 1;
  engine::Vector3 ROffset;  // the other ends of the random ranges
  engine::Vector3 RRotation;
  engine::Vector3 RScale = engine::Vector3::one();
  float RUniformScale = 1;
  bool RandomOffset = false;
  bool RandomRotation = false;
  bool RandomScale = false;
  Switch Uniform = Switch::Off;
  float Spacing = 1;  // drawing units between copies; must be > 0
  int Tiling = 3;     // copies wanted
  Switch LockRot = Switch::Off;
  bool Visible = true;
  std::vector<engine::Vector3> RandomWeights;        // per copy: x rotation, y scale
  std::vector<engine::Vector3> OffsetRandomWeights;  // per copy: one per axis
  bool LinkedSpacing = false;                        // kept, not used
  bool UniqueMat = true;                             // opens a material group of its own
  float Placement = 0;  // distance of the first copy from the branch start
  DeformationType _DeformationType = DeformationType::Alignement;
  Tarnwick::MeshTrim _MeshTrim = Tarnwick::MeshTrim::Both;
  MirrorAxes _MirrorAxis = MirrorAxes::none;
  int _mat = 0;  // the material group this setup joins
  Tarnwick::BaseMeshData BaseMeshData;
  SavedMesh Template_DeformedMesh;

  // The template's mesh (its filter's shared mesh), or none.
  engine::Mesh* TemplateSharedMesh() const;

  template <class Archive> void Reflect(Archive& a) {
    a("name", name);
    a("Material", Material);
    a("Template", Template);
    a("Vertices", Vertices);
    a("Offset", Offset);
    a("Rotation", Rotation);
    a("Scale", Scale);
    a("UniformScale", UniformScale);
    a("ROffset", ROffset);
    a("RRotation", RRotation);
    a("RScale", RScale);
    a("RUniformScale", RUniformScale);
    a("RandomOffset", RandomOffset);
    a("RandomRotation", RandomRotation);
    a("RandomScale", RandomScale);
    a("Uniform", Uniform);
    a("Spacing", Spacing);
    a("Tiling", Tiling);
    a("LockRot", LockRot);
    a("Visible", Visible);
    a("RandomWeights", RandomWeights);
    a("OffsetRandomWeights", OffsetRandomWeights);
    a("LinkedSpacing", LinkedSpacing);
    a("UniqueMat", UniqueMat);
    a("Placement", Placement);
    a("_DeformationType", _DeformationType);
    a("_MeshTrim", _MeshTrim);
    a("_MirrorAxis", _MirrorAxis);
    a("_mat", _mat);
    a("BaseMeshData", BaseMeshData);
    a("Template_DeformedMesh", Template_DeformedMesh);
  }
};

using TemplateMeshPtr = std::shared_ptr<TemplateMesh>;

}  // namespace Tarnwick
