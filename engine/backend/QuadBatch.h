#pragma once
// Screen-space batches of textured, coloured triangles in pixels (origin bottom-left), drawn in
// as few calls as the textures allow. The simplest way to put 2D quads over a frame from a
// Renderer UI pass.
#include <vector>

#include "engine/backend/GLProgram.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class GpuResources;
class Texture2D;

struct QuadVertex {
  Vector2 position;  // pixels
  Vector2 uv;
  Color color;
};

class QuadBatch {
 public:
  // Needs a current GL context; false with `error` when the shader doesn't build.
  bool Init(std::string* error = nullptr);
  ~QuadBatch();

  void Begin(int width, int height);
  void AddQuad(const Rect& pixels, Color color, const Texture2D* texture = nullptr,
               Rect uv = {0, 0, 1, 1});
  // Triangles (three indices each into `vertices`).
  void AddTriangles(const std::vector<QuadVertex>& vertices, const std::vector<int>& indices,
                    const Texture2D* texture = nullptr);
  // Draws what was added, in order, through `resources` (texture uploads). Returns draw calls.
  int End(GpuResources& resources);

 private:
  struct Run {
    const Texture2D* texture;
    size_t first, count;  // vertices
  };
  void Push(const QuadVertex& v, const Texture2D* texture);
  GLProgram program_;
  GLuint vao_ = 0, vbo_ = 0;
  int width_ = 1, height_ = 1;
  std::vector<float> data_;
  std::vector<Run> runs_;
};

}  // namespace engine
