#pragma once
// Where frames are drawn: an OpenGL 3.3 core context plus the framebuffer it draws into. Two
// kinds: SdlWindowContext (a window on screen) and EglOffscreenContext (a framebuffer object on
// an EGL surfaceless display, no X or Wayland). The Renderer works with either.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// RGBA8 pixels read back from a framebuffer, rows top to bottom (as image files store them).
struct FrameImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  // Pixel at column x, row y counted from the top; out-of-range reads give clear.
  Color At(int x, int y) const;
  // Writes a PNG. Returns false with `error` ("png: <path>: ...") when the file can't be written.
  bool WritePng(const std::string& path, std::string* error = nullptr) const;
};

class GraphicsContext {
 public:
  virtual ~GraphicsContext() = default;
  virtual void MakeCurrent() = 0;
  // Drawable size in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // GL framebuffer the renderer draws into (0 is the window's own).
  virtual unsigned framebuffer() const = 0;
  // Shows the frame (swaps a window; finishes GL work offscreen).
  virtual void Present() = 0;
  // "<GL renderer> | <GL version>".
  std::string deviceName() const;
  // Reads the framebuffer's colour (after the frame is drawn, before Present on a window).
  FrameImage ReadPixels() const;
};

}  // namespace engine
