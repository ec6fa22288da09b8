#pragma once
// GlyphSet: a named engine asset holding the ordered target glyphs of a level. An entry may be
// empty (nullptr). Glyphs are shared, never copied (see Glyph.h for the ownership choice).
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "glyphs/Glyph.h"

namespace Orvane::GlyphRecognition {

using GlyphArray = std::vector<GlyphPtr>;

class GlyphSet : public engine::Object {
 public:
  GlyphArray glyphs;

  GlyphSet() = default;
  explicit GlyphSet(std::string assetName, GlyphArray entries = {}) : glyphs(std::move(entries)) {
    name = std::move(assetName);
  }

  int Length() const { return static_cast<int>(glyphs.size()); }
  // Entry at index (may be empty); throws std::out_of_range outside [0, Length).
  const GlyphPtr& Item(int index) const {
    if (index < 0 || index >= Length())
      throw std::out_of_range("GlyphSet: glyph index " + std::to_string(index) +
                              " out of range [0, " + std::to_string(Length()) + ")");
    return glyphs[static_cast<std::size_t>(index)];
  }
  const GlyphPtr& operator[](int index) const { return Item(index); }
  auto begin() const { return glyphs.begin(); }
  auto end() const { return glyphs.end(); }

  // A fresh copy of the entries (the glyph objects are shared).
  GlyphArray Glyphs() const { return glyphs; }
  // Stores the given array itself.
  void SetGlyphs(GlyphArray entries) { glyphs = std::move(entries); }

  // The set as a glyph array: no array for an empty handle or a destroyed set, otherwise a
  // fresh copy of Glyphs().
  static std::optional<GlyphArray> ToGlyphArray(const engine::Ref<GlyphSet>& set) {
    if (GlyphSet* s = set.get()) return s->Glyphs();
    return std::nullopt;
  }
};

using GlyphSetPtr = std::shared_ptr<GlyphSet>;

}  // namespace Orvane::GlyphRecognition
