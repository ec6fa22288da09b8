#pragma once
// An SDL2 window with an OpenGL 3.3 core context: resizable, high-DPI aware, windowed or
// fullscreen, presented with vsync (or paced by sleeping when the swap does not wait). Its
// event pump turns mouse, keyboard and touch into engine Input: touch and the mouse drive the
// same primary pointer, and with multi-touch off only the first finger down counts.
#include <memory>
#include <string>

#include "engine/backend/GraphicsContext.h"
#include "engine/backend/SdlInput.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "Glyphroll";
  int width = 1280;  // window size in screen units (pixels on a normal-DPI display)
  int height = 720;
  bool fullscreen = false;  // desktop fullscreen
  bool resizable = true;
  bool vsync = true;
  float maxFps = 60.0f;  // pacing target when vsync is off or unavailable; 0 = unpaced
};

class SdlWindowContext : public GraphicsContext {
 public:
  // An open window with a current context, or none with `error` ("sdl: ...").
  static std::unique_ptr<SdlWindowContext> Create(const WindowOptions& options,
                                                  std::string* error = nullptr);
  // Why a window would be seen by nobody: SDL fell back to its "offscreen" or "dummy" video
  // driver without SDL_VIDEODRIVER asking for it, or no video driver starts at all. Empty when a
  // window can be shown.
  static std::string WhyNoDisplay();
  ~SdlWindowContext() override;

  void MakeCurrent() override;
  int width() const override { return drawableW_; }
  int height() const override { return drawableH_; }
  unsigned framebuffer() const override { return 0; }
  // Swaps, then waits out the rest of the frame when the swap returned early (vsync off, refused,
  // or accepted by a driver that does not wait: offscreen, some virtual displays). A frame lasts
  // at least 1 / maxFps and at least the process CPU time it took, so the game averages one core
  // at most even on a software renderer.
  void Present() override;

  // Reads all pending events into Input (call once per frame, before the frame's logic).
  // Returns false once the window was asked to close.
  bool PumpEvents();
  // Pumps events in the Runtime's input phase; a closed window requests the quit.
  void AttachToRuntime();
  void DetachFromRuntime();
  bool vsyncActive() const { return vsyncActive_; }
  SDL_Window* window() const { return window_; }
  void SetTitle(const std::string& title);

 private:
  SdlWindowContext() = default;
  void RefreshSize();
  SDL_Window* window_ = nullptr;
  void* gl_ = nullptr;
  int drawableW_ = 0, drawableH_ = 0;
  bool vsyncActive_ = false;
  float maxFps_ = 60.0f;
  unsigned long long lastPresent_ = 0;
  double lastCpu_ = 0;  // process CPU seconds at the last present
  SdlInput input_;
  bool attached_ = false;
};

}  // namespace engine
