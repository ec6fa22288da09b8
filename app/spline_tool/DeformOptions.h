#pragma once
// `glyphroll-spline mesh --deform TEMPLATE.obj`: copies of a template mesh bent along every
// branch (or, with --alignment, placed rigidly), with the settings of a deformed-mesh setup.
// The rows join the mesh command's option table; MeshJob::deform carries their values.
// Depends on: spline_meshes (DeformedMesh, SMDAPI, ObjFile).
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "spline_meshes/TemplateEnums.h"

namespace spline_tool {

struct MeshOption;

struct DeformSettings {
  std::string templateFile;
  float spacing = 1;  // drawing units between copies
  int tiling = -1;    // copies per branch; -1: as many as fit ("auto")
  float placement = 0;
  engine::Vector3 rotation, offset;
  Tarnwick::MirrorAxes mirror = Tarnwick::MirrorAxes::none;
  Tarnwick::MeshTrim trim = Tarnwick::MeshTrim::Both;
  bool alignment = false;  // rigid copies instead of bent ones
  Tarnwick::Processing processing = Tarnwick::Processing::CPUSingleThreaded;
  std::string given;  // the first deform-only option given, to refuse it without --deform
};

// The --deform row and the rows of its settings, appended to `options`.
void AppendDeformOptions(std::vector<MeshOption>& options);

}  // namespace spline_tool
