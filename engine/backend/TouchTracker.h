#pragma once
// Fingers to engine Input, shared by the SDL and browser backends. Positions are drawable pixels
// with the origin at the bottom-left.
//
// A finger is pointer button 0 at the finger's position. Only the primary finger (the first one
// down while none is) moves the pointer. With Input::multiTouchEnabled() off, other fingers are
// ignored altogether; with it on they are listed in Input::touches().
#include <cstdint>
#include <vector>

#include "engine/core/Input.h"

namespace engine {

class TouchTracker {
 public:
  void Down(int64_t id, Vector2 position);
  void Move(int64_t id, Vector2 position);
  // A cancelled finger (the system took the touch away) ends like a lifted one.
  void Up(int64_t id, Vector2 position, bool canceled = false);
  // Publishes the touch list for this frame (call after the frame's events).
  void EndEvents();

 private:
  struct Finger {
    int64_t id;
    Touch touch;
  };
  bool hasPrimary_ = false;
  int64_t primary_ = 0;
  std::vector<Finger> fingers_;
  int nextFingerId_ = 0;
};

}  // namespace engine
