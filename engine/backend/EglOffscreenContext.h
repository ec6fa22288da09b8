#pragma once
// Headless GL: an EGL display on Mesa's surfaceless platform (or, failing that, the first EGL
// device), a configless OpenGL 3.3 core context and a framebuffer object to draw into. Needs no
// X or Wayland; on a machine without a GPU Mesa's llvmpipe does the drawing.
#include <memory>
#include <string>

#include "engine/backend/GraphicsContext.h"

namespace engine {

class EglOffscreenContext : public GraphicsContext {
 public:
  // A current context with a width × height colour+depth framebuffer, or none with `error` set
  // ("egl: ...") when EGL or GL can't start.
  static std::unique_ptr<EglOffscreenContext> Create(int width, int height,
                                                     std::string* error = nullptr);
  ~EglOffscreenContext() override;

  void MakeCurrent() override;
  int width() const override { return width_; }
  int height() const override { return height_; }
  unsigned framebuffer() const override { return fbo_; }
  void Present() override;
  // Reallocates the framebuffer at a new size (contents lost).
  void Resize(int width, int height);

 private:
  EglOffscreenContext() = default;
  void AllocateTargets();
  void* display_ = nullptr;
  void* context_ = nullptr;
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace engine
