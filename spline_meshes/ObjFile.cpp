/*
 * Turns meshes into Wavefront OBJ text and back. ObjText builds the text that WriteObj saves, and
 * ReadObj loads the bytes that ReadObjText parses. Reading gathers distinct corners into an
 * ordered map, numbers them as vertices, then builds one index list per shape. The mesh is touched
 * only once no failure return is left, so the checks must stay ahead of mesh.Clear().
 */
#include "spline_meshes/ObjFile.h"

#include <tiny_obj_loader.h>

#include <charconv>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/services/Files.h"

namespace Tarnwick {

using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace {

// Shortest text that reads back as the same float.
void AppendFloat(std::string& out, float v) {
  char buf[32];
  // to_chars adds no terminating zero, so the text stops at end; it also ignores the locale and
  // writes a point as the decimal mark.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;  // a float always fits
  out.append(buf, end);
}

void AppendLine(std::string& out, const char* tag, std::initializer_list<float> values) {
  out += tag;
  for (float v : values) {
    out += ' ';
    AppendFloat(out, v);
  }
  out += '\n';
}

// Always returns false, so a caller can report and return in one statement; error may be null.
bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

}  // namespace

std::string ObjFile::ObjText(const Mesh& mesh, std::string_view objectName) {
  const auto& positions = mesh.vertices();
  const auto& normals = mesh.normals();
  const auto& uvs = mesh.uv();
  const std::vector<int> triangles = mesh.triangles();
  std::string out;
  out.reserve(positions.size() * 96 + triangles.size() * 12 + 64);
  out += "# glyphroll mesh: " + std::to_string(positions.size()) + " vertices, " +
         std::to_string(triangles.size() / 3) + " triangles\n";
  out += "o ";
  out += objectName.empty() ? std::string_view("mesh") : objectName;
  out += '\n';
  for (const Vector3& p : positions) AppendLine(out, "v", {-p.x, p.y, p.z});
  for (const Vector2& t : uvs) AppendLine(out, "vt", {t.x, t.y});
  for (const Vector3& n : normals) AppendLine(out, "vn", {-n.x, n.y, n.z});
  const bool hasUv = !uvs.empty(), hasNormal = !normals.empty();
  // One number serves position, UV and normal, which relies on the three lists running in
  // parallel. Vertex 2 becomes 3/3/3 with both, 3/3 with UVs alone, 3//3 with normals alone and 3
  // with neither.
  auto corner = [&](int index) {
    const std::string i = std::to_string(index + 1);  // OBJ counts from 1
    out += ' ';
    out += i;
    if (hasUv || hasNormal) out += '/';
    if (hasUv) out += i;
    if (hasNormal) out += '/' + i;
  };
  // Indices (0, 1, 2) give "f 1 3 2"; one or two left-over indices are ignored.
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    out += 'f';
    corner(triangles[t]);  // mirrored: (a, b, c) becomes (a, c, b)
    corner(triangles[t + 2]);
    corner(triangles[t + 1]);
    out += '\n';
  }
  return out;
}

bool ObjFile::WriteObj(const std::string& path, const Mesh& mesh, std::string* error) {
  std::string stem = path;
  if (size_t slash = stem.find_last_of('/'); slash != std::string::npos)
    stem = stem.substr(slash + 1);
  // Cuts at the last dot, so props/vine.v2.obj gives vine.v2; a name whose only dot comes first,
  // such as .obj, stays whole.
  if (size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem = stem.substr(0, dot);
  std::string message;
  if (!engine::WriteFileAtomically(path, ObjText(mesh, mesh.name.empty() ? stem : mesh.name),
                                   &message))
    return Fail(error, "obj file " + path + ": " + message);
  return true;
}

bool ObjFile::ReadObj(const std::string& path, Mesh& mesh, std::string* error) {
  std::vector<std::uint8_t> bytes;
  std::string message;
  if (!engine::ReadFileBytes(path, &bytes, &message))
    return Fail(error, "obj file " + path + ": " + message);
  return ReadObjText(std::string(bytes.begin(), bytes.end()), mesh, error, "obj file " + path);
}

bool ObjFile::ReadObjText(const std::string& text, Mesh& mesh, std::string* error,
                          const std::string& name) {
  tinyobj::ObjReaderConfig config;
  // The index lists are read below in threes, so larger polygons must be split first.
  config.triangulate = true;
  config.vertex_color = false;
  tinyobj::ObjReader reader;
  if (!reader.ParseFromString(text, "", config)) {
    std::string why = reader.Error();
    while (!why.empty() && (why.back() == '\n' || why.back() == '\r')) why.pop_back();
    return Fail(error, name + ": " + (why.empty() ? std::string("cannot be parsed") : why));
  }
  const tinyobj::attrib_t& attrib = reader.GetAttrib();
  const size_t positionCount = attrib.vertices.size() / 3, uvCount = attrib.texcoords.size() / 2,
               normalCount = attrib.normals.size() / 3;
  // One vertex per distinct (position, UV, normal) corner, in the order of the file's positions
  // (so a mesh we wrote comes back with its vertex order).
  using Corner = std::tuple<int, int, int>;
  // The map sorts by position, then UV, then normal, which fixes the vertex order. Values stay 0
  // until all corners are in, since a later corner may sort before an earlier one.
  std::map<Corner, int> vertexOf;
  for (const tinyobj::shape_t& shape : reader.GetShapes())
    for (const tinyobj::index_t& ix : shape.mesh.indices) {
      // A negative UV or normal index means the corner has none and is accepted; a position is
      // required.
      if (ix.vertex_index < 0 || static_cast<size_t>(ix.vertex_index) >= positionCount ||
          (ix.texcoord_index >= 0 && static_cast<size_t>(ix.texcoord_index) >= uvCount) ||
          (ix.normal_index >= 0 && static_cast<size_t>(ix.normal_index) >= normalCount))
        return Fail(error, name + ": object \"" + shape.name +
                               "\" has a face corner that names a missing vertex, UV or normal");
      vertexOf.emplace(Corner{ix.vertex_index, ix.texcoord_index, ix.normal_index}, 0);
    }
  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uvs;
  // Numbers the corners in sorted order. A cube with 8 positions and one normal per face has 24
  // distinct corners and so 24 vertices; a position no face uses is dropped.
  for (auto& [corner, id] : vertexOf) {
    const auto [v, t, n] = corner;
    id = static_cast<int>(positions.size());
    const float* p = &attrib.vertices[3 * static_cast<size_t>(v)];
    positions.push_back({-p[0], p[1], p[2]});
    const float* uv = t >= 0 ? &attrib.texcoords[2 * static_cast<size_t>(t)] : nullptr;
    // A zero entry stands in for a missing UV, so uvs stays as long as positions; normals work the
    // same way.
    uvs.push_back(uv ? Vector2{uv[0], uv[1]} : Vector2{});
    const float* nv = n >= 0 ? &attrib.normals[3 * static_cast<size_t>(n)] : nullptr;
    normals.push_back(nv ? Vector3{-nv[0], nv[1], nv[2]} : Vector3{});
  }
  std::vector<std::vector<int>> subMeshes;
  for (const tinyobj::shape_t& shape : reader.GetShapes()) {
    const auto& corners = shape.mesh.indices;
    if (corners.empty()) continue;
    std::vector<int> triangles;
    triangles.reserve(corners.size());
    for (const tinyobj::index_t& ix : corners)
      triangles.push_back(vertexOf.at(Corner{ix.vertex_index, ix.texcoord_index, ix.normal_index}));
    // Mirrored back: each corner triple (a, b, c) becomes (a, c, b).
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
      std::swap(triangles[t + 1], triangles[t + 2]);
    subMeshes.push_back(std::move(triangles));
  }
  mesh.Clear();
  mesh.SetVertices(std::move(positions));
  if (normalCount > 0) mesh.SetNormals(std::move(normals));
  if (uvCount > 0) mesh.SetUVs(std::move(uvs));
  // When there are no faces the mesh still gets one sub-mesh.
  mesh.SetSubMeshCount(static_cast<int>(std::max<size_t>(subMeshes.size(), 1)));
  for (size_t s = 0; s < subMeshes.size(); ++s)
    mesh.SetTriangles(std::move(subMeshes[s]), static_cast<int>(s));
  mesh.RecalculateBounds();
  return true;
}

}  // namespace Tarnwick
