/*
 * Opens a WebGL 2 context on the page's canvas and keeps the drawing buffer's size in step with
 * the canvas's size on the page. Create makes the context current and measures the canvas once
 * before handing it out; RefreshSize must run again after the layout, the pixel ratio or the
 * resolution scale changes. The sizes and offsets it stores are what the getters return until
 * then.
 */
#include "engine/backend/WebCanvasContext.h"

#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <emscripten/em_js.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/GL.h"

namespace {
// The canvas's top-left corner in the viewport, CSS pixels.
EM_JS(void, CanvasOffset, (const char* selector, double* left, double* top), {
  var c = document.querySelector(UTF8ToString(selector));
  var r = c ? c.getBoundingClientRect() : {left : 0, top : 0};
  HEAPF64[left >> 3] = r.left;
  HEAPF64[top >> 3] = r.top;
});
}  // namespace

namespace engine {

std::unique_ptr<WebCanvasContext> WebCanvasContext::Create(const std::string& selector,
                                                           std::string* error) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;  // the page never shows through
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_FALSE;  // a phone's pixels are small; multisampling would cost fill rate
  attrs.premultipliedAlpha = EM_FALSE;
  attrs.preserveDrawingBuffer = EM_FALSE;
  // A software renderer (no GPU) is still a renderer: don't refuse it.
  attrs.failIfMajorPerformanceCaveat = EM_FALSE;
  attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle =
      emscripten_webgl_create_context(selector.c_str(), &attrs);
  if (handle <= 0) {
    if (error) *error = "webgl: this browser cannot create a WebGL 2 context on " + selector;
    return nullptr;
  }
  std::unique_ptr<WebCanvasContext> ctx(new WebCanvasContext());
  ctx->selector_ = selector;
  ctx->context_ = handle;
  ctx->MakeCurrent();
  ctx->RefreshSize();
  return ctx;
}

WebCanvasContext::~WebCanvasContext() {
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebCanvasContext::MakeCurrent() { emscripten_webgl_make_context_current(context_); }

bool WebCanvasContext::RefreshSize() {
  double w = 0, h = 0;
  emscripten_get_element_css_size(selector_.c_str(), &w, &h);
  const double device = emscripten_get_device_pixel_ratio();
  // For a CSS size of 390 x 844, a device ratio of 3 and a scale of 0.5, the ratio is 1.5 and the
  // buffer 585 x 1266.
  ratio_ = (device > 0 ? device : 1) * scale_;
  // At least 1, so callers can divide by the CSS size even when the canvas is collapsed.
  cssW_ = w > 1 ? w : 1;
  cssH_ = h > 1 ? h : 1;
  CanvasOffset(selector_.c_str(), &cssLeft_, &cssTop_);
  const int pw = std::max(1, static_cast<int>(std::lround(cssW_ * ratio_)));
  const int ph = std::max(1, static_cast<int>(std::lround(cssH_ * ratio_)));
  // Setting a canvas's size clears it, so an equal size is left alone; the ratio and offsets above
  // are updated even when this returns false.
  if (pw == width_ && ph == height_) return false;
  emscripten_set_canvas_element_size(selector_.c_str(), pw, ph);
  width_ = pw;
  height_ = ph;
  return true;
}

}  // namespace engine
