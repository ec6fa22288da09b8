#pragma once
// Wavefront OBJ files of our meshes, for people who build levels in other tools and for meshes
// made there. OBJ is right-handed with counter-clockwise fronts; our world is left-handed with
// clockwise fronts. So both ways x is mirrored (positions and normals) and every triangle's
// winding reversed: a mesh looks the same here and there, and a written mesh reads back as it was.
// Positions, normals and UVs are kept (tangents are not part of the format).
// Depends on: engine (render, services); tinyobjloader for reading.
#include <string>
#include <string_view>

#include "engine/render/Mesh.h"

namespace Tarnwick {

class ObjFile {
 public:
  // The text of the mesh as one OBJ object named `objectName`: every sub-mesh's triangles in order.
  static std::string ObjText(const engine::Mesh& mesh, std::string_view objectName);
  // Writes the file atomically (an interrupted write leaves the old file whole). False with a
  // message ("obj file PATH: ...") in `error`, when it is given, on failure.
  static bool WriteObj(const std::string& path, const engine::Mesh& mesh,
                       std::string* error = nullptr);

  // Replaces the mesh with the file's faces (polygons are triangulated), one sub-mesh per object
  // or group in file order; a corner's position, UV and normal together make one vertex. A file
  // that cannot be read or holds bad indices leaves the mesh unchanged and returns false with a
  // message in `error`.
  static bool ReadObj(const std::string& path, engine::Mesh& mesh, std::string* error = nullptr);
  static bool ReadObjText(const std::string& text, engine::Mesh& mesh, std::string* error = nullptr,
                          const std::string& name = "obj text");
};

}  // namespace Tarnwick
