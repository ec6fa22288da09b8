#pragma once
// GlyphDisplay: shows one glyph asset through a stroke graphic (its own field, or the one on the
// same object), for glyph pictures on screens and in the sandbox.
// Depends on engine/core, glyphs (Glyph, StrokeGraphic).
#include "engine/core/Behaviour.h"
#include "glyphs/Glyph.h"
#include "glyphs/drawing/StrokeGraphic.h"

namespace Orvane::GlyphRecognition {

class GlyphDisplay : public engine::Behaviour {
 public:
  GlyphPtr _glyph;                           // (scene)
  engine::Ref<StrokeGraphic> strokeGraphic;  // (scene); the one on this object when none

  const GlyphPtr& glyph() const { return _glyph; }
  // Stores the glyph and shows it (none clears the graphic).
  void SetGlyph(GlyphPtr g);
  // Shows _glyph on the stroke graphic; logs an error when there is no graphic to show it on.
  void RebuildGlyph();

  void OnEnable() override { RebuildGlyph(); }

  template <class Archive> void Reflect(Archive& a) {
    a("_glyph", _glyph);
    a("strokeGraphic", strokeGraphic);
  }
};

}  // namespace Orvane::GlyphRecognition
