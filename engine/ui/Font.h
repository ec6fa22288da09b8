#pragma once
// A TrueType font (stb_truetype) with a glyph atlas: glyphs are rasterised on first use at the
// pixel size a text label asks for and packed into one RGBA texture (white, alpha = coverage),
// kept as CPU pixels for the renderer to upload. When the atlas is full it grows (every UV
// changes: revision() goes up and the labels rebuild); past its largest size it starts over.
// Depends on engine/render (Texture2D).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/FileError.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class FontStyle { Normal, Bold };

class Font : public Object {
 public:
  ~Font() override;

  // Reads a .ttf file; none with `error` (logged when null) when it cannot. Cached by path.
  static std::shared_ptr<Font> Load(const std::string& path, FileError* error = nullptr);
  // DejaVu Sans or DejaVu Sans Bold from the system fonts; none (logged once) when missing.
  static Font* Default(FontStyle style = FontStyle::Normal);

  // One glyph at a pixel size. Pixels, y up, relative to the pen on the baseline.
  struct Glyph {
    int index = 0;                         // glyph index in the font (0: missing glyph box)
    float advance = 0;                     // pen advance
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bitmap box (y0 bottom, y1 top)
    int atlasX = 0, atlasY = 0, width = 0, height = 0;  // in the atlas, origin bottom-left
    bool hasBitmap() const { return width > 0 && height > 0; }
  };
  struct LineMetrics {
    float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
  };

  // `pixelSize` is the distance from descent to ascent in pixels (clamped to 1..512).
  Glyph GetGlyph(uint32_t codepoint, int pixelSize);
  float Kerning(int glyphA, int glyphB, int pixelSize) const;
  LineMetrics Metrics(int pixelSize) const;
  // UV rectangle of a glyph in the current atlas.
  Rect GlyphUV(const Glyph& g) const;

  Texture2D* atlas() const { return atlas_.get(); }
  // Goes up whenever glyphs move in the atlas (growth, restart): meshes built before are stale.
  uint64_t revision() const { return revision_; }
  const std::string& path() const { return path_; }

 private:
  Font() = default;
  struct Impl;
  bool Pack(int w, int h, int& x, int& y);
  void Grow();
  std::unique_ptr<Impl> impl_;
  std::string path_;
  std::unique_ptr<Texture2D> atlas_;
  uint64_t revision_ = 1;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  struct Shelf {
    int y, height, x;
  };
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;
};

}  // namespace engine
