#pragma once
// Draws the UI toolkit's draw list over a rendered frame: world-space canvases with their camera
// (depth-tested against the scene, so a ball hides the glyph of the ball behind it), then overlay
// canvases in screen pixels. Straight alpha blending. Each canvas keeps its own GPU buffers,
// uploaded only when its arrays changed (UiCanvasDraw::revision).
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/backend/GL.h"

#include "engine/backend/GLProgram.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class GpuResources;
class Renderer;

class UiRenderer {
 public:
  // Needs a current GL context; false with `error` when the shader doesn't build.
  bool Init(std::string* error = nullptr);
  ~UiRenderer();
  // Builds this frame's draw list and draws it into the bound framebuffer of `width` × `height`.
  void Draw(GpuResources& resources, int width, int height);
  // Installs Draw as the renderer's UI pass.
  void AttachTo(Renderer& renderer);
  const UiDrawList& drawList() const { return list_; }
  int drawCalls() const { return drawCalls_; }
  // Canvases whose arrays were sent to the GPU in the last Draw.
  int uploads() const { return uploads_; }

 private:
  struct CanvasBuffers {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t revision = 0;
    bool used = false;
  };
  CanvasBuffers& BuffersFor(int canvasId);
  void Release(CanvasBuffers& b);
  void DrawCanvas(const UiCanvasDraw& canvas, GpuResources& resources);
  GLProgram program_;
  std::unordered_map<int, CanvasBuffers> buffers_;  // by canvas instance id
  UiDrawList list_;
  int drawCalls_ = 0;
  int uploads_ = 0;
};

}  // namespace engine
