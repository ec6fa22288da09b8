#pragma once
// GPU copies of mesh and texture assets, made on first use and refreshed when the asset's change
// counter moves. Entries are keyed by instance id; Collect() frees those whose asset is gone.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/backend/GL.h"

namespace engine {

class Mesh;
class Texture2D;

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  uint64_t version = 0;
  struct Range {
    size_t firstIndex;
    int count;
  };
  std::vector<Range> subMeshes;
};

class GpuResources {
 public:
  GpuResources() = default;
  GpuResources(const GpuResources&) = delete;
  GpuResources& operator=(const GpuResources&) = delete;
  ~GpuResources();

  // Interleaved position(0) normal(1) tangent(2) uv(3); missing channels read as zero.
  const GpuMesh& Get(const Mesh& mesh);
  // Texture name for `t`; none gives the plain white texture.
  GLuint Get(const Texture2D* t);
  void Collect();

 private:
  struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
  };
  std::unordered_map<int, GpuMesh> meshes_;
  std::unordered_map<int, GpuTexture> textures_;
};

}  // namespace engine
