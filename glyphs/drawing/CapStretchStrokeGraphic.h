#pragma once
// CapStretchStrokeGraphic: a stroke ribbon with a round-ish cap of half the stroke width beyond
// each end. The texture is laid out in thirds: u 0 .. capSize is the start cap, the points share
// capSize .. 1 - capSize evenly by index, and 1 - capSize .. 1 is the end cap. With capSize 0.5
// the left half of the texture is the start cap, the right half the end cap, and the middle
// column is stretched along the stroke.
// Depends on StrokeGraphic.
#include "glyphs/drawing/StrokeGraphic.h"

namespace Orvane::GlyphRecognition {

class CapStretchStrokeGraphic : public StrokeGraphic {
 public:
  // Share of the texture's u range given to each cap.
  float capSize = 0.5f;

  template <class Archive> void Reflect(Archive& a) {
    StrokeGraphic::Reflect(a);
    a("capSize", capSize);
  }

 protected:
  // 2n + 4 vertices and 2n + 2 triangles for a stroke of n >= 2 points; nothing below that.
  void BuildStrokeMesh(const Stroke& s, engine::VertexHelper& vh) override;
};

}  // namespace Orvane::GlyphRecognition
