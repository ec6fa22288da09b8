/*
 * Keeps GL copies of meshes and textures, created on first use and keyed by instance id. Each Get
 * compares the stored version with the object's change count and uploads again only when they
 * differ. Collect frees the copies of objects that are no longer alive, and the destructor frees
 * the rest. Every method, the destructor included, needs the GL context that owns the names to be
 * current.
 */
#include "engine/backend/GpuResources.h"

#include "engine/render/Mesh.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, tangent 4, uv 2
}

GpuResources::~GpuResources() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
}

const GpuMesh& GpuResources::Get(const Mesh& mesh) {
  // An unseen id gets a new entry here; its zero vao marks that the GL objects do not exist yet.
  GpuMesh& g = meshes_[mesh.GetInstanceID()];
  if (g.vao && g.version == mesh.changeCount()) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    // The vertex array remembers the attribute layout and the index buffer binding, so both are
    // set up only once per mesh.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    // In floats, as laid out above: uv starts at float 10, byte 40 of a 48-byte vertex.
    const int offsets[] = {0, 3, 6, 10}, sizes[] = {3, 3, 4, 2};
    for (GLuint a = 0; a < 4; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(
          a, sizes[a], GL_FLOAT, GL_FALSE, stride,
          reinterpret_cast<const void*>(static_cast<uintptr_t>(offsets[a]) * sizeof(float)));
    }
  }
  const size_t n = mesh.vertices().size();
  // Zero-filled, so vertices without a normal, tangent or uv get zeros in those slots.
  std::vector<float> data(n * kFloatsPerVertex, 0.0f);
  const auto& nrm = mesh.normals();
  const auto& tan = mesh.tangents();
  const auto& uv = mesh.uv();
  for (size_t i = 0; i < n; ++i) {
    float* d = &data[i * kFloatsPerVertex];
    const Vector3& p = mesh.vertices()[i];
    d[0] = p.x, d[1] = p.y, d[2] = p.z;
    if (i < nrm.size()) d[3] = nrm[i].x, d[4] = nrm[i].y, d[5] = nrm[i].z;
    if (i < tan.size()) d[6] = tan[i].x, d[7] = tan[i].y, d[8] = tan[i].z, d[9] = tan[i].w;
    if (i < uv.size()) d[10] = uv[i].x, d[11] = uv[i].y;
  }
  std::vector<uint32_t> indices;
  g.subMeshes.clear();
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const auto& tri = mesh.GetTriangles(s);
    // Start and count are in indices, not bytes: submeshes of 6 and 3 indices are stored as {0, 6}
    // and {6, 3}.
    g.subMeshes.push_back({indices.size(), static_cast<int>(tri.size())});
    indices.insert(indices.end(), tri.begin(), tri.end());
  }
  // Binding the vertex array also brings back its index buffer, which the second upload writes to.
  // GL_ARRAY_BUFFER is not part of that state and is bound separately.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  g.version = mesh.changeCount();
  return g;
}

GLuint GpuResources::Get(const Texture2D* t) {
  // A missing texture is drawn as white.
  if (!t) t = ProceduralTextures::White();
  GpuTexture& g = textures_[t->GetInstanceID()];
  // Filter, wrap and mipmap settings are applied only during an upload, so a change to them shows
  // only once changeCount() differs.
  if (g.id && g.version == t->changeCount()) return g.id;
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  // Rows are tightly packed: with an alignment of 8 left by other code, a 3-pixel row of 12 bytes
  // would be read as 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               t->pixels().data());
  const bool linear = t->filterMode == FilterMode::Bilinear;
  const bool mips = linear && t->mipmaps;
  // Must follow the upload, since the levels are computed from level 0. Without them the mipmap
  // filter below would leave the texture incomplete.
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mips     ? GL_LINEAR_MIPMAP_LINEAR
                  : linear ? GL_LINEAR
                           : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  const GLint wrap = t->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  g.version = t->changeCount();
  return g.id;
}

// Works from the stored ids alone and never touches the mesh or texture itself, which may already
// be gone. erase returns the next entry, so the loops advance only past the ones they keep.
void GpuResources::Collect() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (Object::IsAlive(it->first)) {
      ++it;
      continue;
    }
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    it = meshes_.erase(it);
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (Object::IsAlive(it->first)) {
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.id);
    it = textures_.erase(it);
  }
}

}  // namespace engine
