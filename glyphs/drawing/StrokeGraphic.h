#pragma once
// StrokeGraphic: strokes drawn as flat textured ribbons inside a UI rectangle (a ball's face, the
// drawing and display panels). On every mesh rebuild each stroke becomes a strip of quads along
// its points; the variants decide how the ends look and how the texture runs along the stroke.
// Stroke points are in the rectangle's units divided by its size: point (x, y) sits at
// (x * width, y * height) from the pivot, so a normalised glyph fills a centred rectangle.
// Depends on engine/ui (Graphic, VertexHelper), glyphs (Stroke, Glyph).
#include <optional>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Graphic.h"
#include "glyphs/Glyph.h"
#include "glyphs/Stroke.h"

namespace Orvane::GlyphRecognition {

class StrokeGraphic : public engine::Graphic {
 public:
  // Stroke width as a share of the diagonal of the rectangle.
  float relativeWidth = 0.02f;
  // Size of the rectangle and stroke width in its units; refreshed at every mesh rebuild.
  engine::Vector2 scale{1, 1};
  float width = 0;

  // Shows the glyph's strokes (shared, not copied).
  void SetStrokes(const Glyph& glyph);
  // Shows exactly this array of strokes.
  void SetStrokes(std::vector<StrokePtr> strokes);
  void ClearStrokes();
  bool IsClear() const { return !strokes_.has_value(); }
  // The strokes shown; none while clear.
  const std::optional<std::vector<StrokePtr>>& strokes() const { return strokes_; }

  engine::Texture2D* mainTexture() const override;

  template <class Archive> void Reflect(Archive& a) {
    engine::Graphic::Reflect(a);
    a("relativeWidth", relativeWidth);
  }

 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) override;
  // Adds one stroke's ribbon; vertex indices run on from what vh already holds.
  virtual void BuildStrokeMesh(const Stroke& s, engine::VertexHelper& vh) = 0;

  // Helpers of the variants, all in the rectangle's local units.
  engine::Vector3 ScaledPoint(const Stroke& s, int i) const;
  // Left-hand normal of the segment a -> b, of length width / 2 (zero for a zero-length segment).
  engine::Vector3 SegmentNormal(engine::Vector3 a, engine::Vector3 b) const;
  // The segment's direction with length width / 2: the normal turned a quarter clockwise.
  static engine::Vector3 SegmentDirection(engine::Vector3 normal) {
    return {normal.y, -normal.x, 0};
  }
  // Unit bisector of two neighbouring segment normals; zero where the stroke doubles back.
  static engine::Vector3 JoinDirection(engine::Vector3 n0, engine::Vector3 n1);
  // Adds the pair (p - offset, v 0), (p + offset, v 1); joins it to the previous pair unless it
  // is the stroke's first.
  void AddPair(engine::VertexHelper& vh, engine::Vector3 p, engine::Vector3 offset, float u,
               bool first) const;

 private:
  std::optional<std::vector<StrokePtr>> strokes_;
  engine::Color32 vertexColor_;
};

}  // namespace Orvane::GlyphRecognition
