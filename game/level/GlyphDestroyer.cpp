#include "game/level/GlyphDestroyer.h"

#include "glyphs/drawing/GlyphDrawInput.h"

using Orvane::GlyphRecognition::GlyphDrawInput;

void GlyphDestroyer::OnEnable() {
  Subscribe(GlyphDrawInput::OnGlyphCastEvent, &GlyphDestroyer::GlyphCast);
}

void GlyphDestroyer::GlyphCast(int /*index*/, Orvane::GlyphRecognition::GlyphMatchPtr match) {
  // Valid() is cost <= threshold, so a cost that is not a number is dropped as well.
  if (!match || !match->Valid()) return;
  if (OnGlyphRecognized.empty()) return;
  OnGlyphRecognized.Invoke(match->target);
}
