/*
 * Works out the position afresh from the parent instead of the object's own place, so repeated
 * calls don't drift; distance 2 puts it 2 units toward the camera.
 */
#include "engine/render/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

void Billboard::Place() {
  Camera* cam = Camera::main();
  Transform* parent = transform()->parent();
  if (!cam || !parent) return;
  const Vector3 from = parent->position();
  const Vector3 toward = (cam->transform()->position() - from).normalized();
  transform()->SetPosition(from + toward * distance);
  transform()->SetRotation(cam->transform()->rotation());
}

}  // namespace engine
