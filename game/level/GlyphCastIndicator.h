#pragma once
// Flashes a failure sign when a cast recognised nothing or targeted no ball. Wired in the scene
// to the draw input's per-instance cast event, which comes after the static one: by then the
// destroyer and the ball chain have handled the same cast and MoveBalls::hasTargets is current.
// Depends on: engine/core, engine/ui (Image, Text), engine/tween, glyphs (GlyphMatch), MoveBalls.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "glyphs/GlyphMatch.h"

class GlyphCastIndicator : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> indicatorImage;       // the failure sign (scene)
  engine::Ref<engine::Text> indicatorTxt;          // the failure text (scene)
  engine::Color failColor = engine::Color::red();  // the sign's colour when it flashes (scene)

  void GlyphCastResult(int index, Orvane::GlyphRecognition::GlyphMatchPtr match);

  template <class Archive> void Reflect(Archive& a) {
    a("indicatorImage", indicatorImage);
    a("indicatorTxt", indicatorTxt);
    a("failColor", failColor);
  }
};
