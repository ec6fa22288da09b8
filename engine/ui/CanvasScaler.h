#pragma once
// How an overlay canvas maps its units to screen pixels: a constant factor, or scaled so a
// reference resolution fills the screen, matching its width, its height or a blend of both.
// Depends on engine/core.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  // ScaleWithScreenSize: match the width, the height or a blend (matchWidthOrHeight); Expand
  // keeps the whole reference in view (the smaller ratio), Shrink fills the screen with it (the
  // larger). Expand with a square reference scales by the screen's short side, which suits a
  // layout for both orientations.
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1.0f;  // ConstantPixelSize: pixels per canvas unit
  Vector2 referenceResolution{1080,
                              1920};  // ScaleWithScreenSize: the layout's design size (portrait)
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;    // 0: match the width, 1: the height (blended in log space)
  float dynamicPixelsPerUnit = 1.0f;  // world-space canvases: text raster pixels per unit

  // Pixels per canvas unit on a screen of `screen` pixels (never below a tiny positive value).
  float ComputeScaleFactor(Vector2 screen) const;

  template <class Archive> void Reflect(Archive& a) {
    a("uiScaleMode", uiScaleMode);
    a("scaleFactor", scaleFactor);
    a("referenceResolution", referenceResolution);
    a("screenMatchMode", screenMatchMode);
    a("matchWidthOrHeight", matchWidthOrHeight);
    a("dynamicPixelsPerUnit", dynamicPixelsPerUnit);
  }
};

}  // namespace engine
