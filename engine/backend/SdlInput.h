#pragma once
// Maps SDL events onto engine Input. Kept apart from the window so tests can feed synthetic
// events. Positions become drawable pixels with the origin at the bottom-left.
//
// Pointer model: mouse button i is pointer button i; a finger is pointer button 0 at the
// finger's position. Only the primary finger (the first one down while none is) moves the
// pointer. With Input::multiTouchEnabled() off, other fingers are ignored altogether; with it on
// they are listed in Input::touches().
#include <cstdint>
#include <vector>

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
  struct Finger {
    int64_t id;
    Touch touch;
  };
  int windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
  bool hasPrimary_ = false;
  int64_t primary_ = 0;
  std::vector<Finger> fingers_;
  int nextFingerId_ = 0;
};

}  // namespace engine
