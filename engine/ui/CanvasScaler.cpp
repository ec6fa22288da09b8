/*
 * Computes pixels per canvas unit from the screen size, with a small positive floor because
 * callers divide by it.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
  constexpr float kMin = 1e-4f;
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, kMin);
  // Without usable sizes the ratios and logarithms below have no meaning, so the scale falls back
  // to 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1.0f;
  if (screenMatchMode != ScreenMatchMode::MatchWidthOrHeight) {
    float w = screen.x / referenceResolution.x, h = screen.y / referenceResolution.y;
    return std::max(screenMatchMode == ScreenMatchMode::Expand ? std::min(w, h) : std::max(w, h),
                    kMin);
  }
  // Blending the logarithms keeps a 2x wider, 2x shorter screen at scale 1 for match 0.5.
  float w = std::log2(screen.x / referenceResolution.x);
  float h = std::log2(screen.y / referenceResolution.y);
  // Ratios 2 and 1 give logs 1 and 0; match 0.5 blends them to 0.5, a scale of about 1.41.
  float blended = w + (h - w) * Mathf::Clamp01(matchWidthOrHeight);
  return std::max(std::exp2(blended), kMin);
}

}  // namespace engine
