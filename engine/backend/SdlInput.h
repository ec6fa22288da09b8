#pragma once
// Maps SDL events onto engine Input. Kept apart from the window so tests can feed synthetic
// events. Positions become drawable pixels with the origin at the bottom-left.
//
// Pointer model: mouse button i is pointer button i; fingers go through TouchTracker (the
// primary finger is pointer button 0).
#include "engine/backend/TouchTracker.h"
#include "engine/core/Input.h"

union SDL_Event;

namespace engine {

class SdlInput {
 public:
  // Window size in screen units and drawable size in pixels (they differ on high-DPI screens).
  void SetSizes(int windowW, int windowH, int drawableW, int drawableH);
  // Feeds one event into Input. Returns true for a quit request.
  bool Handle(const SDL_Event& e);
  // Publishes the touch list for this frame (call after the frame's events).
  void EndEvents();

  static KeyCode MapKey(int sdlKeycode);

 private:
  Vector2 FromWindow(float x, float y) const;
  Vector2 FromNormalised(float x, float y) const;
  int windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
  TouchTracker touches_;
};

}  // namespace engine
