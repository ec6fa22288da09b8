#pragma once
// A directional light: shines along its transform's forward axis. The renderer uses the first
// enabled one (the scene's sun); others are ignored.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class Light : public Behaviour {
 public:
  Color color = Color::white();
  float intensity = 1.0f;

  // Direction the light travels, world space (unit).
  Vector3 direction() const;
  // The light the renderer uses, or none.
  static Light* main();

  void OnEnable() override;
  void OnDisable() override;

  template <class Archive> void Reflect(Archive& a) {
    a("color", color);
    a("intensity", intensity);
  }
};

}  // namespace engine
