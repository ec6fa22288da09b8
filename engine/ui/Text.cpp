/*
 * Turns a UTF-8 string into textured quads: DecodeUtf8 yields code points, LayoutLines cuts them
 * into measured ranges, and PopulateGlyphs places those ranges by alignment. The setters only
 * store a value and mark the graphic dirty; the mesh is made later in OnPopulateMesh, which
 * records the font, atlas revision and raster size it used for MeshIsStale to compare. Glyph
 * measures come in raster pixels and are scaled by font size / raster size into units.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/ProceduralTextures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The lead byte gives the sequence length and the smallest code point allowed at that length,
// which catches overlong forms: C0 80 decodes to 0, below 0x80, and becomes a single U+FFFD.
std::vector<uint32_t> Text::DecodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t n = s.size(), i = 0;
  while (i < n) {
    unsigned char c = p[i];
    uint32_t cp = 0;
    size_t len = 0;
    uint32_t min = 0;
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F, len = 2, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F, len = 3, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07, len = 4, min = 0x10000;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    size_t k = 1;
    // Stops at the first byte that is not a continuation byte, so a cut-off sequence does not
    // swallow the character after it: E2 82 41 gives U+FFFD and then 'A'.
    for (; k < len && i + k < n && (p[i + k] & 0xC0) == 0x80; ++k)
      cp = (cp << 6) | (p[i + k] & 0x3F);
    if (k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      i += k;  // skip the lead byte and the continuation bytes it had
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  SetVerticesDirty();
}

void Text::SetFontSize(int size) {
  size = std::max(size, 1);
  if (size == fontSize_) return;
  fontSize_ = size;
  SetVerticesDirty();
}

void Text::SetAlignment(TextAnchor a) {
  alignment_ = a;
  SetVerticesDirty();
}

void Text::SetFontStyle(FontStyle s) {
  fontStyle_ = s;
  // Without a font of its own the label takes the default font of the style, so a new style can
  // change the atlas texture as well as the vertices.
  SetAllDirty();
}

void Text::SetLineSpacing(float s) {
  lineSpacing_ = s;
  SetVerticesDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
  horizontalOverflow_ = m;
  SetVerticesDirty();
}

Font* Text::font() const {
  if (Font* f = font_.get()) return f;
  return Font::Default(fontStyle_);
}

void Text::SetFont(Font* f) {
  font_ = f;
  SetAllDirty();
}

Texture2D* Text::mainTexture() const {
  if (Font* f = font()) return f->atlas();
  return ProceduralTextures::White();
}

int Text::RasterSize() const {
  float ppu = 1.0f;
  if (Canvas* c = canvas()) ppu = c->rasterPixelsPerUnit();
  // Font size 32 at 1.5 pixels per unit rasterises at 48. Past the limit of 256 the quads are
  // stretched instead: size 300 at 1 pixel per unit uses 256-pixel glyphs scaled by 300 / 256.
  return std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize_) * ppu)), 4, 256);
}

// Atlas growth and canvas rescaling do not pass through this class's setters, so they are found by
// comparing with what the last build recorded.
bool Text::MeshIsStale() const {
  Font* f = font();
  return f != builtFont_ || (f && f->revision() != builtRevision_) || RasterSize() != builtRaster_;
}

// Greedy wrapping. With letters 25 wide, spaces 10, no kerning and maxWidth 100, "ab cd" reaches
// 85 after 'c'; 'd' would make 110, so the line ends at the space with width 50 and the next one
// starts at 'c'.
std::vector<Text::Line> Text::LayoutLines(const std::vector<uint32_t>& cps, Font& f, int px,
                                          float maxWidth) {
  const float u = static_cast<float>(fontSize_) / static_cast<float>(px);  // units per raster pixel
  std::vector<Line> lines;
  size_t begin = 0;
  float width = 0;
  size_t lastSpace = std::string::npos;  // index of the last space on this line
  float widthAtSpace = 0;                // line width before that space
  int prevGlyph = 0;
  // Each call leaves its glyph in prevGlyph for kerning with the next one, so glyphs must be
  // measured in order and prevGlyph reset where a line starts.
  auto advanceOf = [&](size_t i) {
    Font::Glyph g = f.GetGlyph(cps[i], px);
    float a = g.advance + (prevGlyph ? f.Kerning(prevGlyph, g.index, px) : 0.0f);
    prevGlyph = g.index;
    return a * u;
  };
  for (size_t i = 0; i < cps.size(); ++i) {
    uint32_t c = cps[i];
    if (c == '\n') {
      lines.push_back({begin, i, width});
      begin = i + 1;
      width = 0;
      lastSpace = std::string::npos;
      prevGlyph = 0;
      continue;
    }
    if (c == '\r') continue;
    float a = advanceOf(i);
    if (c == ' ') {
      lastSpace = i;
      widthAtSpace = width;
    }
    // A space never forces a break, and i > begin keeps at least one code point on a line, so even
    // a rectangle of zero width makes progress.
    if (c != ' ' && width + a > maxWidth && i > begin) {
      if (lastSpace != std::string::npos && lastSpace > begin) {
        // Break at the last space; the space itself goes.
        lines.push_back({begin, lastSpace, widthAtSpace});
        begin = lastSpace + 1;
      } else {
        // One word wider than the line: break inside it.
        lines.push_back({begin, i, width});
        begin = i;
      }
      lastSpace = std::string::npos;
      prevGlyph = 0;
      width = 0;
      // Measures again what moved to the new line, because its first glyph no longer has a
      // neighbour to kern with. After a break inside a word this loop has nothing to do.
      for (size_t k = begin; k < i; ++k) width += advanceOf(k);
      a = advanceOf(i);
    }
    width += a;
  }
  // The last line is added even when empty, so the result holds at least one line and the callers'
  // count - 1 cannot wrap below zero.
  lines.push_back({begin, cps.size(), width});
  // Trailing spaces don't count for alignment.
  for (Line& l : lines) {
    size_t e = l.end;
    while (e > l.begin && (cps[e - 1] == ' ' || cps[e - 1] == '\r')) {
      --e;
      prevGlyph = 0;
      l.width -= f.GetGlyph(cps[e], px).advance * u;
    }
    l.end = e;
  }
  return lines;
}

float Text::preferredWidth() {
  Font* f = font();
  if (!f) return 0;
  int px = RasterSize();
  float w = 0;
  for (const Line& l :
       LayoutLines(DecodeUtf8(text_), *f, px, std::numeric_limits<float>::infinity()))
    w = std::max(w, l.width);
  return w;
}

float Text::preferredHeight() {
  Font* f = font();
  if (!f) return 0;
  int px = RasterSize();
  const float u = static_cast<float>(fontSize_) / static_cast<float>(px);
  Font::LineMetrics m = f->Metrics(px);
  size_t n = LayoutLines(DecodeUtf8(text_), *f, px, std::numeric_limits<float>::infinity()).size();
  float lineHeight = (m.ascent - m.descent + m.lineGap) * u * lineSpacing_;
  // The gap and line spacing apply only between lines: with ascent 24, descent -8, gap 4 and both
  // scales 1, three lines take 32 + 2 * 36 = 104.
  return (m.ascent - m.descent) * u + static_cast<float>(n - 1) * lineHeight;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  Font* f = font();
  // Recorded before the early returns, so a label without a font does not look stale on every
  // check.
  builtFont_ = f;
  builtRaster_ = RasterSize();
  if (!f) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const int px = builtRaster_;
  const float u = static_cast<float>(fontSize_) / static_cast<float>(px);
  Rect r = rt->rect();
  std::vector<uint32_t> cps = DecodeUtf8(text_);
  // If the atlas grows while the glyphs are gathered, the UVs taken so far are wrong: go again
  // (the glyphs are cached by then).
  for (int attempt = 0; attempt < 3; ++attempt) {
    const uint64_t revision = f->revision();
    vh.Clear();
    PopulateGlyphs(vh, *f, cps, r, px, u);
    if (f->revision() == revision) break;
  }
  builtRevision_ = f->revision();
}

void Text::PopulateGlyphs(VertexHelper& vh, Font& font, const std::vector<uint32_t>& cps, Rect r,
                          int px, float u) {
  Font* f = &font;
  float maxWidth = horizontalOverflow_ == HorizontalWrapMode::Wrap
                       ? r.width
                       : std::numeric_limits<float>::infinity();
  std::vector<Line> lines = LayoutLines(cps, *f, px, maxWidth);

  Font::LineMetrics m = f->Metrics(px);
  float lineHeight = (m.ascent - m.descent + m.lineGap) * u * lineSpacing_;
  float blockHeight =
      (m.ascent - m.descent) * u + static_cast<float>(lines.size() - 1) * lineHeight;
  // Relies on TextAnchor listing its values row by row, three to a row: MiddleRight is 5, which
  // gives column 2 and row 1.
  int col = static_cast<int>(alignment_) % 3, row = static_cast<int>(alignment_) / 3;
  float top = row == 0   ? r.yMax()
              : row == 1 ? r.center().y + blockHeight * 0.5f
                         : r.yMin() + blockHeight;
  float baseline = top - m.ascent * u;

  Color32 c = UIVertex::ToColor32(color());
  // Lines that fall outside the rectangle's height are still emitted; only the width limits the
  // layout.
  for (const Line& l : lines) {
    float x = col == 0 ? r.xMin() : col == 1 ? r.center().x - l.width * 0.5f : r.xMax() - l.width;
    int prev = 0;
    for (size_t i = l.begin; i < l.end; ++i) {
      if (cps[i] == '\r') continue;
      Font::Glyph g = f->GetGlyph(cps[i], px);
      if (prev) x += f->Kerning(prev, g.index, px) * u;
      prev = g.index;
      if (g.hasBitmap()) {
        Rect uv = f->GlyphUV(g);
        float x0 = x + g.x0 * u, x1 = x + g.x1 * u, y0 = baseline + g.y0 * u,
              y1 = baseline + g.y1 * u;
        // The four corners run bottom-left, top-left, top-right, bottom-right, and both triangles
        // share a diagonal and the same winding.
        int v = vh.currentVertCount();
        vh.AddVert({x0, y0, 0}, c, Vector2{uv.xMin(), uv.yMin()});
        vh.AddVert({x0, y1, 0}, c, Vector2{uv.xMin(), uv.yMax()});
        vh.AddVert({x1, y1, 0}, c, Vector2{uv.xMax(), uv.yMax()});
        vh.AddVert({x1, y0, 0}, c, Vector2{uv.xMax(), uv.yMin()});
        vh.AddTriangle(v, v + 1, v + 2);
        vh.AddTriangle(v + 2, v + 3, v);
      }
      // The pen also moves for glyphs without a bitmap, which add no quad.
      x += g.advance * u;
    }
    baseline -= lineHeight;
  }
}

}  // namespace engine
