#pragma once
// Glyph: a hand-drawable symbol, an ordered array of strokes; a named engine asset (the name is
// its identity for the game). Depends on engine/core (Object) and Stroke.
//
// Ownership: a glyph holds shared references to its strokes, and glyph sets and matches hold
// shared references to glyphs (std::shared_ptr), because several holders may share one object
// and the Legendre target cache recognises glyphs by identity. Strokes of a glyph are never null.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "glyphs/Stroke.h"

namespace Orvane::GlyphRecognition {

class Glyph : public engine::Object {
 public:
  std::vector<StrokePtr> strokes;

  Glyph() = default;
  explicit Glyph(std::string assetName, std::vector<StrokePtr> glyphStrokes = {});

  // A new in-memory glyph sharing the given stroke objects (the array is copied, the strokes are
  // not), normalised in place. Throws std::invalid_argument for a null stroke.
  static std::shared_ptr<Glyph> CreateGlyph(const std::vector<StrokePtr>& strokes);
  // As above, then Resample(sampleDistance): sampleDistance is in normalised units.
  static std::shared_ptr<Glyph> CreateGlyph(const std::vector<StrokePtr>& strokes,
                                            float sampleDistance);

  int Length() const { return static_cast<int>(strokes.size()); }
  // Stroke at index; throws std::out_of_range outside [0, Length).
  const StrokePtr& Item(int index) const;
  const StrokePtr& operator[](int index) const { return Item(index); }
  auto begin() const { return strokes.begin(); }
  auto end() const { return strokes.end(); }

  // Centres the union of the strokes' bounds on the origin and scales it (aspect kept) so its
  // larger side is 1. A glyph whose points all coincide is only centred.
  void Normalize();
  // Resamples every stroke; nothing below Stroke::minSampleDistance.
  void Resample(float sampleDistance);
  void DrawGlyph(engine::Vector2 position, engine::Vector2 scale) const;

  std::string ToString() const override { return name; }

  // Equal when the same object, or same stroke count and equal strokes index by index.
  friend bool operator==(const Glyph& a, const Glyph& b);
  friend bool operator!=(const Glyph& a, const Glyph& b) { return !(a == b); }
  static bool Equals(const Glyph* a, const Glyph* b);
  int GetHashCode() const { return Length(); }
};

using GlyphPtr = std::shared_ptr<Glyph>;

}  // namespace Orvane::GlyphRecognition
