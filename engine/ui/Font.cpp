/*
 * Turns a TrueType file into glyphs ready to draw. Loading looks in a cache by path, hands the
 * bytes to stb_truetype and makes a blank square atlas. A glyph request is answered from the glyph
 * map; on a miss the glyph is measured, given a cell on a shelf of the atlas, rasterised and
 * remembered. When no shelf has room the atlas doubles, or is wiped at its largest size, and the
 * revision moves either way, so UVs taken earlier have to be asked for again.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <stb/stb_truetype.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kPad = 1;  // empty pixels around each glyph, so bilinear sampling can't bleed
constexpr int kStartSize = 512;
constexpr int kMaxSize = 4096;
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::map<std::string, std::weak_ptr<Font>>& Cache() {
  static auto* cache = new std::map<std::string, std::weak_ptr<Font>>();
  return *cache;
}
}  // namespace

// stb's info keeps a pointer into data instead of a copy, so the bytes must stay in place and
// unchanged while info is in use.
struct Font::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, FileError* error) {
  // The cache holds weak pointers, so a font that nobody owns any more is read again, as is one
  // whose object is no longer alive.
  if (auto cached = Cache()[path].lock(); cached && Object::IsAlive(cached.get())) return cached;
  FileError err(path, {}, {});
  auto fail = [&](const std::string& why) -> std::shared_ptr<Font> {
    if (!why.empty()) err.message = why;
    ReportFileError(error, std::move(err), "font");
    return nullptr;
  };
  std::string text;
  if (!ReadTextFile(path, text, err)) return fail({});
  std::vector<unsigned char> data(text.begin(), text.end());
  if (data.size() < 12) return fail("not a TrueType font");
  std::shared_ptr<Font> font(new Font());
  font->impl_ = std::make_unique<Impl>();
  font->impl_->data = std::move(data);
  int offset = stbtt_GetFontOffsetForIndex(font->impl_->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->impl_->info, font->impl_->data.data(), offset))
    return fail("not a TrueType font");
  font->path_ = path;
  auto slash = path.find_last_of('/');
  font->name = slash == std::string::npos ? path : path.substr(slash + 1);
  font->atlas_ = std::make_unique<Texture2D>(kStartSize, kStartSize);
  font->atlas_->name = "FontAtlas " + font->name;
  // White with zero alpha, not black: when bilinear sampling mixes edge texels only the alpha
  // falls, and glyph rims don't darken.
  font->atlas_->Fill(Color::white().WithAlpha(0.0f));
  font->atlas_->filterMode = FilterMode::Bilinear;
  font->atlas_->wrapMode = TextureWrapMode::Clamp;
  font->atlas_->mipmaps = false;
  font->atlas_->Apply();
  Cache()[path] = font;
  return font;
}

Font* Font::Default(FontStyle style) {
  // Held for the whole run.
  static auto* held = new std::shared_ptr<Font>[2];
  static bool reported[2] = {false, false};
  int i = style == FontStyle::Bold ? 1 : 0;
  if (held[i] && Object::IsAlive(held[i].get())) return held[i].get();
  FileError error;
  // Taking the error here leaves the logging to the lines below: a missing font is tried again on
  // each call but logged once per style.
  held[i] = Load(i ? kBold : kRegular, &error);
  if (!held[i] && !reported[i]) {
    reported[i] = true;
    Log::Error("font", error.ToString() + " (install fonts-dejavu-core); text is not drawn");
  }
  return held[i].get();
}

// Font units are scaled so that ascent minus descent equals the pixel size: ascent 1600 and
// descent -400 at size 20 give a scale of 0.01, hence 16 and -4.
Font::LineMetrics Font::Metrics(int pixelSize) const {
  pixelSize = std::clamp(pixelSize, 1, 512);
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
  float s = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(pixelSize));
  return {static_cast<float>(a) * s, static_cast<float>(d) * s, static_cast<float>(g) * s};
}

float Font::Kerning(int glyphA, int glyphB, int pixelSize) const {
  if (glyphA == 0 || glyphB == 0) return 0.0f;
  pixelSize = std::clamp(pixelSize, 1, 512);
  float s = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(pixelSize));
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, glyphA, glyphB)) * s;
}

Rect Font::GlyphUV(const Glyph& g) const {
  float w = static_cast<float>(atlas_->width()), h = static_cast<float>(atlas_->height());
  return {static_cast<float>(g.atlasX) / w, static_cast<float>(g.atlasY) / h,
          static_cast<float>(g.width) / w, static_cast<float>(g.height) / h};
}

// Puts the cell's bottom-left pixel in x and y, and only on success. In an empty atlas a 10 by 12
// glyph lands at (1, 1), opens a shelf of height 13 with its next free x at 12, and moves
// nextShelfY_ to 13. That shelf then accepts heights 8 to 12.
bool Font::Pack(int w, int h, int& x, int& y) {
  const int aw = atlas_->width(), ah = atlas_->height();
  if (w + 2 * kPad > aw) return false;
  for (Shelf& s : shelves_) {
    // Reuse a shelf only when it isn't much taller than the glyph.
    if (h + kPad <= s.height && h * 4 >= s.height * 3 - 8 && s.x + w + kPad <= aw) {
      x = s.x;
      y = s.y;
      s.x += w + kPad;
      return true;
    }
  }
  if (nextShelfY_ + h + 2 * kPad > ah) return false;
  shelves_.push_back({nextShelfY_ + kPad, h + kPad, kPad + w + kPad});
  x = kPad;
  y = nextShelfY_ + kPad;
  nextShelfY_ += h + kPad;
  return true;
}

void Font::Grow() {
  ++revision_;
  int size = atlas_->width() * 2;
  if (size > kMaxSize) {
    // Full at the largest size: start over; the labels rebuild and ask again for what they show.
    glyphs_.clear();
    shelves_.clear();
    nextShelfY_ = 0;
    atlas_->Fill(Color::white().WithAlpha(0.0f));
    atlas_->Apply();
    return;
  }
  // Growth replaces the texture object, so a pointer from atlas() must be fetched again. Pixels
  // are copied to the same coordinates, which keeps cached glyph cells valid.
  auto bigger = std::make_unique<Texture2D>(size, size);
  bigger->name = atlas_->name;
  bigger->Fill(Color::white().WithAlpha(0.0f));
  bigger->filterMode = FilterMode::Bilinear;
  bigger->wrapMode = TextureWrapMode::Clamp;
  bigger->mipmaps = false;
  for (int y = 0; y < atlas_->height(); ++y)
    for (int x = 0; x < atlas_->width(); ++x) bigger->SetPixel32(x, y, atlas_->GetPixel32(x, y));
  bigger->Apply();
  atlas_ = std::move(bigger);
  // Shelves keep their places; they may now run on to the wider edge.
}

Font::Glyph Font::GetGlyph(uint32_t codepoint, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
  // The clamped size fits in the low 16 bits, so it can't run into the index. Codepoints the font
  // lacks all have index 0 and share one entry per size.
  uint64_t key = (static_cast<uint64_t>(index) << 16) | static_cast<uint64_t>(pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  float s = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(pixelSize));
  Glyph g;
  g.index = index;
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, index, &adv, &lsb);
  g.advance = static_cast<float>(adv) * s;
  int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
  stbtt_GetGlyphBitmapBox(&impl_->info, index, s, s, &ix0, &iy0, &ix1, &iy1);
  int w = ix1 - ix0, h = iy1 - iy0;
  // stb's boxes are y down; ours are y up.
  g.x0 = static_cast<float>(ix0);
  g.x1 = static_cast<float>(ix1);
  g.y0 = static_cast<float>(-iy1);
  g.y1 = static_cast<float>(-iy0);
  if (w > 0 && h > 0 && !stbtt_IsGlyphEmpty(&impl_->info, index)) {
    int x = 0, y = 0;
    bool placed = Pack(w, h, x, y);
    // Four tries cover the steps from 512 to 1024, 2048 and 4096 and then one wipe. A glyph that
    // still finds no cell keeps zero width and height, but its advance holds.
    for (int tries = 0; !placed && tries < 4; ++tries) {
      Grow();
      placed = Pack(w, h, x, y);
    }
    if (placed) {
      std::vector<unsigned char> bitmap(static_cast<size_t>(w) * static_cast<size_t>(h));
      stbtt_MakeGlyphBitmap(&impl_->info, bitmap.data(), w, h, w, s, s, index);
      for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
          uint8_t a =
              bitmap[static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col)];
          // Bitmap row 0 is the glyph's top: the highest atlas row of its cell.
          atlas_->SetPixel32(x + col, y + (h - 1 - row), Color32{255, 255, 255, a});
        }
      atlas_->Apply();
      g.atlasX = x;
      g.atlasY = y;
      g.width = w;
      g.height = h;
    }
  }
  // Stored only after packing, because a wipe in Grow clears this map and would take the new entry
  // with it.
  glyphs_[key] = g;
  return g;
}

}  // namespace engine
