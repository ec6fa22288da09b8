#include "glyphs/drawing/SampleListener.h"

namespace Orvane::GlyphRecognition {

void SampleListener::GlyphCastResult(int, GlyphMatchPtr match) {
  engine::Text* label = result.get();
  if (!label) return;
  // Written as "not within" so a cost that is not a number is refused too.
  if (!match || !(match->cost <= match->threshold) || !match->target)
    label->SetText("Match not found");
  else
    label->SetText(match->target->name);
}

}  // namespace Orvane::GlyphRecognition
