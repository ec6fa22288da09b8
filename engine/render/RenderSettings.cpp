/*
 * Works out how much of a surface's colour survives fog at a distance, from settings shared by the
 * whole run, and restores those settings to their defaults.
 */
#include "engine/render/RenderSettings.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float RenderSettings::FogFactor(float distance) {
  if (!fog) return 1.0f;
  switch (fogMode) {
    case FogMode::Linear: {
      float span = fogEndDistance - fogStartDistance;
      // An empty or reversed range would divide by zero or turn the ramp round, so it becomes a
      // hard edge at the end distance.
      if (span <= 0.0f) return distance < fogEndDistance ? 1.0f : 0.0f;
      // With start 25 and end 60, distance 42.5 gives 17.5 / 35 = 0.5.
      return Mathf::Clamp01((fogEndDistance - distance) / span);
    }
    case FogMode::Exponential:
      return Mathf::Clamp01(std::exp(-fogDensity * distance));
    case FogMode::ExponentialSquared: {
      float d = fogDensity * distance;
      return Mathf::Clamp01(std::exp(-d * d));
    }
  }
  return 1.0f;
}

void RenderSettings::Reset() {
  fog = false;
  fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
  fogMode = FogMode::Linear;
  fogDensity = 0.01f;
  fogStartDistance = 0.0f;
  fogEndDistance = 300.0f;
  ambientLight = {0.21f, 0.23f, 0.26f, 1.0f};
}

}  // namespace engine
