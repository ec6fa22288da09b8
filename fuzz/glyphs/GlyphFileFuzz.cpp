// Fuzzes the glyph asset reader: any bytes give a glyph or an error naming the file, and a glyph
// read is written back to the same points.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "glyphs/GlyphAssets.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  namespace GR = Orvane::GlyphRecognition;
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  engine::FileError error;
  GR::GlyphPtr glyph = GR::GlyphAssets::GlyphFromText(text, "fuzz.json", &error);
  if (!glyph) {
    Check(error.failed() && error.file == "fuzz.json");
    return 0;
  }
  Check(!glyph->name.empty());
  nlohmann::json doc = {{"name", glyph->name},
                        {"strokes", GR::GlyphAssets::StrokesToJson(glyph->strokes)}};
  GR::GlyphPtr back = GR::GlyphAssets::GlyphFromText(doc.dump(), "again.json", &error);
  Check(back && back->name == glyph->name && back->strokes.size() == glyph->strokes.size());
  for (std::size_t s = 0; s < glyph->strokes.size(); ++s) {
    const auto& a = glyph->strokes[s]->points;
    const auto& b = back->strokes[s]->points;
    Check(a.size() == b.size());
    for (std::size_t k = 0; k < a.size(); ++k) Check(a[k].x == b[k].x && a[k].y == b[k].y);
  }
  return 0;
}
