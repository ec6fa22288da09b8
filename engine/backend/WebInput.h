#pragma once
// Browser input to engine Input (emscripten's html5 API; browser build only): touch, mouse and
// keyboard, and the page's resize, orientation and visibility changes. The browser delivers
// events between frames; they are queued and applied in the Runtime's input phase, where the
// SDL backend pumps its events, so the frame order is the same, at most one press or release a
// frame. Positions become drawable
// pixels with the origin at the bottom-left.
//
// Touch and mouse are handled each on their own: touch handlers prevent the browser's default
// (no scrolling, no pinch zoom, and no emulated mouse events after a touch), so a finger never
// arrives twice. Fingers go through TouchTracker; mouse button i is pointer button i.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/backend/TouchTracker.h"
#include "engine/core/Input.h"

namespace engine {

class WebCanvasContext;

class WebInput {
 public:
  // Listens on the canvas (touch, mouse presses and moves) and the window (mouse releases,
  // keys, resize, orientation, visibility). `canvas` must outlive this object.
  explicit WebInput(WebCanvasContext& canvas);
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  // Applies the queued events to Input up to and with the first press or release (and a pending
  // resize to the canvas); later events wait for the next frame.
  void Poll();
  // Polls in the Runtime's input phase.
  void AttachToRuntime();
  void DetachFromRuntime();

  // Called at once (not queued: a hidden page gets no frames) when the page is hidden or shown.
  std::function<void(bool hidden)> onVisibilityChanged;

  // A browser key name (KeyboardEvent.key, with .code telling left from right) to a KeyCode;
  // None for keys the game doesn't use.
  static KeyCode MapKey(std::string_view key, std::string_view code);

  // Queued event kinds (public for the html5 callbacks).
  struct Queued {
    enum class Kind {
      FingerDown,
      FingerMove,
      FingerUp,
      FingerCancel,
      MouseDown,
      MouseUp,
      MouseMove,
      Key
    } kind;
    long id = 0;          // finger id, mouse button or KeyCode
    double x = 0, y = 0;  // CSS pixels in the viewport
    bool down = false;    // keys
  };
  void Push(const Queued& e) { queue_.push_back(e); }
  void RequestResize() { resizePending_ = true; }
  void VisibilityChanged(bool hidden) {
    if (onVisibilityChanged) onVisibilityChanged(hidden);
  }

 private:
  Vector2 ToDrawable(double x, double y) const;
  WebCanvasContext& canvas_;
  std::vector<Queued> queue_;
  TouchTracker touches_;
  bool resizePending_ = true;
  bool attached_ = false;
};

}  // namespace engine
