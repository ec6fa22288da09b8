#pragma once
// `glyphroll-spline mesh`: builds a spline mesh along every branch of a spline text file (the
// spline object at the origin, unrotated, unit scale) and writes it as a Wavefront OBJ file.
//
// The options are rows of one table (MeshOptions), so a new kind of mesh is one more row: a
// "mesh kind" row sets MeshJob::build, and exactly one of them must be given.
// Depends on: splines, spline_meshes, engine (core, render).
#include <functional>
#include <string>
#include <vector>

#include "DeformOptions.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "splines/SplineEnums.h"

namespace spline_tool {

struct MeshJob {
  std::string splineFile;
  std::string objFile;
  // Face settings every mesh kind applies to its finished mesh.
  Tarnwick::Switch twoSided = Tarnwick::Switch::Off;
  Tarnwick::Switch flipFaces = Tarnwick::Switch::Off;
  float uvRotation = 0;  // degrees
  // Set by the mesh-kind option: builds the mesh on the spline object (its BendaraData is read
  // and sampled) and returns it, or none with a message in *error.
  std::function<engine::Mesh*(const MeshJob& job, engine::GameObject& spline, std::string* error)>
      build;
  std::string kind;  // the option that set `build`, for messages
  // Set by the mesh-kind option: at most how many vertices each spline sample adds (0: not
  // known), so that a mesh too big to build and export is refused before it is built.
  double verticesPerSample = 0;
  DeformSettings deform;  // --deform and its settings
};

struct MeshOption {
  const char* name;   // "--tube"
  const char* value;  // "R,S", or nullptr for a flag
  const char* help;   // one line for the usage text
  bool meshKind;      // sets MeshJob::build; exactly one such option per run
  // Applies the option; returns an error message (empty when fine).
  std::function<std::string(const std::string& value, MeshJob& job)> apply;
};

// Every option of the command, in the order the usage text lists them.
std::vector<MeshOption>& MeshOptions();

// The usage lines of the command (for the tool's help).
std::string MeshUsage();

// Parses the arguments after "mesh". Returns an error message, empty when `job` is complete.
std::string ParseMeshArguments(const std::vector<std::string>& args, MeshJob& job);

// Runs the command: prints "OUT: V vertices, T triangles" to stdout. Returns the exit code
// (0 done, 1 failure, 2 bad arguments); messages go to stderr with the tool's prefix.
int RunMeshCommand(const std::vector<std::string>& args);

}  // namespace spline_tool
