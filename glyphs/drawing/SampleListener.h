#pragma once
// SampleListener: writes the recognised glyph's name, or "Match not found", into a text label.
// Wired in the scene to a draw input's cast event.
// Depends on engine/ui (Text), glyphs (GlyphMatch).
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "glyphs/GlyphMatch.h"

namespace Orvane::GlyphRecognition {

class SampleListener : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> result;  // (scene)

  // No match, or a cost above the match's threshold, reads "Match not found"; a cost equal to
  // the threshold still names the glyph.
  void GlyphCastResult(int index, GlyphMatchPtr match);

  template <class Archive> void Reflect(Archive& a) { a("result", result); }
};

}  // namespace Orvane::GlyphRecognition
