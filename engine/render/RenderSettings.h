#pragma once
// The open scene's lighting settings: ambient colour and fog. One set for the whole run; a scene
// file may overwrite them when it loads.
#include "engine/math/Color.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
 public:
  static inline bool fog = false;
  static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  static inline FogMode fogMode = FogMode::Linear;
  static inline float fogDensity = 0.01f;       // per world unit (exponential modes)
  static inline float fogStartDistance = 0.0f;  // world units from the camera (linear)
  static inline float fogEndDistance = 300.0f;  // world units from the camera (linear)
  static inline Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};

  // Share of the surface colour that survives the fog at `distance` world units (1 = no fog).
  static float FogFactor(float distance);
  static void Reset();
};

}  // namespace engine
