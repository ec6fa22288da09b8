#pragma once
// Forward renderer on OpenGL 3.3 core. Each frame, for every enabled camera in depth order:
// clear to the camera's background, draw the opaque meshes (lit or unlit, sorted to share
// state), then additive meshes and the particle effects (camera-facing quads, one buffer), then,
// with the debug overlay on, the frame's gizmos. After the cameras the UI pass runs (a hook).
//
// GL state: the renderer sets what it needs at the start of each pass and leaves the UI pass
// with depth test off, back-face culling off and straight alpha blending on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/GLProgram.h"
#include "engine/backend/GpuResources.h"
#include "engine/math/Matrix4x4.h"

namespace engine {

class Camera;
class GraphicsContext;
class Mesh;

struct RenderStats {
  int cameras = 0, drawCalls = 0, triangles = 0, culled = 0, particles = 0, gizmos = 0;
};

class Renderer {
 public:
  // Needs a current GL context; returns none with `error` when the shaders don't build.
  static std::unique_ptr<Renderer> Create(std::string* error = nullptr);
  ~Renderer();

  // Draws the open scenes into the context's framebuffer and sets the screen size to its size.
  void Render(GraphicsContext& context);
  void Render(unsigned framebuffer, int width, int height);

  // The debug overlay: gizmos recorded through Debug::Draw* (F1 in the game).
  bool showGizmos = false;

  // Runs after the cameras with the target size in pixels (the UI toolkit draws here).
  using UiPass = std::function<void(int width, int height)>;
  void SetUiPass(UiPass pass) { uiPass_ = std::move(pass); }

  // Draws into `context` (and presents it) in the Runtime's render phase.
  void AttachToRuntime(GraphicsContext& context, bool present = true);
  void DetachFromRuntime();

  const RenderStats& stats() const { return stats_; }
  GpuResources& resources() { return resources_; }

 private:
  Renderer() = default;
  struct DrawItem;
  void RenderCamera(Camera& cam, int width, int height);
  void DrawMeshes(std::vector<DrawItem>& items, const Camera& cam, bool additive);
  void DrawParticles(const Camera& cam);
  void DrawGizmos();
  void SetFrameUniforms(GLProgram& p, const Camera& cam);
  void StreamDraw(GLenum mode, const std::vector<float>& vertices, GLuint texture);

  GLProgram meshProgram_, colorProgram_;
  GpuResources resources_;
  GLuint streamVao_ = 0, streamVbo_ = 0;
  std::unique_ptr<Mesh> gizmoSphere_, gizmoCube_;
  Matrix4x4 view_, proj_;
  UiPass uiPass_;
  RenderStats stats_;
  bool attached_ = false;
};

}  // namespace engine
