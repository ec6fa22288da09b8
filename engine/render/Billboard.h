#pragma once
// Keeps an object in front of its parent as seen from the main camera: each frame it moves to
// `distance` from the parent's position toward the camera and takes the camera's rotation. A
// ball's glyph face uses it to stay on the ball's visible side, wherever on screen the ball is.
// Depends on: engine/core (Behaviour, Transform), engine/render (Camera).
#include "engine/core/Behaviour.h"

namespace engine {

class Billboard : public Behaviour {
 public:
  float distance = 0;  // world units toward the camera from the parent's position

  // Places the object for the main camera now (nothing without a camera or a parent).
  void Place();

  void OnEnable() override { Place(); }
  void LateUpdate() override { Place(); }

  template <class Archive> void Reflect(Archive& a) { a("distance", distance); }
};

}  // namespace engine
