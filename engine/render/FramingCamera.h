#pragma once
// Keeps a set of world points framed in one part of the screen, a part chosen by the screen's
// orientation: in portrait a level shows its island between the top bar and the drawing panel,
// in landscape beside the panel. The camera keeps its rotation; its position (the nearest that
// still shows every point) and its lens shift (so the framed part looks straight at the points,
// not at them from the side) follow the screen whenever its size changes.
// Depends on: engine/core (Behaviour, Input), engine/render (Camera).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;

class FramingCamera : public Behaviour {
 public:
  std::vector<Vector3> points;  // world points that must stay in view (scene)
  // Parts of the screen the points are fitted into, in viewport fractions (origin bottom-left).
  Rect portraitArea{0, 0, 1, 1};   // screens taller than wide (scene)
  Rect landscapeArea{0, 0, 1, 1};  // screens at least as wide as tall (scene)

  // The area for a screen of `screen` pixels.
  Rect AreaFor(Vector2 screen) const;
  // Places the camera for the current screen at once. False (the camera left as it was) without
  // a camera, a perspective projection, points or a usable area.
  bool Frame();

  void Start() override;
  void LateUpdate() override;

  template <class Archive> void Reflect(Archive& a) {
    a("points", points);
    a("portraitArea", portraitArea);
    a("landscapeArea", landscapeArea);
  }

 private:
  Vector2 framedFor_{-1, -1};
};

}  // namespace engine
