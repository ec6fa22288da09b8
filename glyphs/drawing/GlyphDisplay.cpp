/*
 * Pushes the stored glyph into a stroke graphic whenever it is set or the component is enabled; a
 * graphic found on the same object is kept in strokeGraphic for later rebuilds.
 */
#include "glyphs/drawing/GlyphDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Orvane::GlyphRecognition {

void GlyphDisplay::SetGlyph(GlyphPtr g) {
  _glyph = std::move(g);
  RebuildGlyph();
}

void GlyphDisplay::RebuildGlyph() {
  if (!strokeGraphic) strokeGraphic = GetComponent<StrokeGraphic>();
  StrokeGraphic* graphic = strokeGraphic.get();
  if (!graphic) {
    engine::Log::Error("glyphs", "A stroke graphic component is required to display the glyph.");
    return;
  }
  if (_glyph)
    graphic->SetStrokes(*_glyph);
  else
    graphic->ClearStrokes();
}

}  // namespace Orvane::GlyphRecognition
