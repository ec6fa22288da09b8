#pragma once
// A text label: UTF-8 text laid out in its rectangle with a font size (canvas units from the
// descent to the ascent line), alignment, line spacing and word wrapping, drawn as one quad per
// visible glyph from the font's atlas. Glyphs are rasterised at the size they appear on screen
// (font size × the canvas's pixels per unit), so overlay text stays sharp at any resolution.
// Depends on engine/ui (Graphic, Font).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a);
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle s);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s);
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode m);
  // The font set, else the default font of the style.
  Font* font() const;
  void SetFont(Font* f);

  Texture2D* mainTexture() const override;
  // Size of the text on one line per paragraph, units.
  float preferredWidth();
  float preferredHeight();

  template <class Archive> void Reflect(Archive& a) {
    Graphic::Reflect(a);
    a("text", text_);
    a("font", font_);
    a("fontSize", fontSize_);
    a("fontStyle", fontStyle_);
    a("alignment", alignment_);
    a("lineSpacing", lineSpacing_);
    a("horizontalOverflow", horizontalOverflow_);
  }

  // UTF-8 to code points; malformed bytes become U+FFFD.
  static std::vector<uint32_t> DecodeUtf8(const std::string& s);

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;
  bool MeshIsStale() const override;

 private:
  struct Line {
    size_t begin, end;  // code points [begin, end)
    float width;        // units
  };
  int RasterSize() const;
  void PopulateGlyphs(VertexHelper& vh, Font& font, const std::vector<uint32_t>& cps, Rect r,
                      int px, float u);
  std::vector<Line> LayoutLines(const std::vector<uint32_t>& cps, Font& f, int px, float maxWidth);

  std::string text_;
  Ref<Font> font_;
  int fontSize_ = 32;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1.0f;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  // What the mesh was built with, to notice atlas changes and canvas rescaling.
  uint64_t builtRevision_ = 0;
  int builtRaster_ = 0;
  const Font* builtFont_ = nullptr;
};

}  // namespace engine
