#pragma once
// The page's canvas with a WebGL 2 context (emscripten's html5 API; browser build only). The
// drawing buffer follows the canvas's CSS size times the device pixel ratio, so a phone's
// screen is drawn at its full resolution, or times a share of it when the device cannot fill
// that many pixels in time (SetResolutionScale). The browser shows a frame when the frame
// callback returns; Present has nothing to do.
#include <memory>
#include <string>

#include "engine/backend/GraphicsContext.h"

namespace engine {

class WebCanvasContext : public GraphicsContext {
 public:
  // A current WebGL 2 context on the canvas matching the CSS `selector` ("#canvas"), or none
  // with `error` ("webgl: ...") when the browser has no WebGL 2.
  static std::unique_ptr<WebCanvasContext> Create(const std::string& selector,
                                                  std::string* error = nullptr);
  ~WebCanvasContext() override;

  void MakeCurrent() override;
  int width() const override { return width_; }
  int height() const override { return height_; }
  unsigned framebuffer() const override { return 0; }
  void Present() override {}

  // Reads the canvas's CSS size, place and the pixel ratio again and resizes the drawing
  // buffer to match. Returns true when the buffer's size changed.
  bool RefreshSize();
  // Draws at `scale` (0 to 1) of the device pixel ratio from the next RefreshSize on.
  void SetResolutionScale(double scale) { scale_ = scale > 0 && scale <= 1 ? scale : 1; }
  // Drawing-buffer pixels per CSS pixel, as last refreshed.
  double pixelRatio() const { return ratio_; }
  // CSS pixels of the canvas and its top-left corner in the page's viewport.
  double cssWidth() const { return cssW_; }
  double cssHeight() const { return cssH_; }
  double cssLeft() const { return cssLeft_; }
  double cssTop() const { return cssTop_; }
  const std::string& selector() const { return selector_; }

 private:
  WebCanvasContext() = default;
  std::string selector_;
  int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  int width_ = 1, height_ = 1;
  double cssW_ = 1, cssH_ = 1, cssLeft_ = 0, cssTop_ = 0;
  double scale_ = 1, ratio_ = 1;
};

}  // namespace engine
