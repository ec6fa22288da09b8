#include "game/level/GlyphCastIndicator.h"

#include "engine/tween/Tween.h"
#include "game/level/MoveBalls.h"

namespace {
constexpr float kImageFade = 0.5f;  // seconds
constexpr float kTextFade = 1.0f;
}  // namespace

void GlyphCastIndicator::GlyphCastResult(int /*index*/,
                                         Orvane::GlyphRecognition::GlyphMatchPtr match) {
  // Valid() is cost <= threshold, so a cost that is not a number fails as well.
  if (match && match->Valid() && MoveBalls::hasTargets) return;
  using engine::Tween;
  // A new flash restarts the fades instead of racing the ones still running.
  if (engine::Image* image = indicatorImage.get()) {
    Tween::Kill(image);
    image->SetColor(failColor);
    Tween::Fade(image, 0.0f, kImageFade).SetId(image);
  }
  if (engine::Text* text = indicatorTxt.get()) {
    Tween::Kill(text);
    text->SetColor(engine::Color::white());
    Tween::Fade(text, 0.0f, kTextFade).SetId(text);
  }
}
