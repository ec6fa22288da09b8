#pragma once
// RepeatStrokeGraphic: a stroke ribbon cut flat at its end points whose texture repeats along
// the stroke, u growing by one per stroke width travelled. Give it a texture that wraps along u.
// Depends on StrokeGraphic.
#include "glyphs/drawing/StrokeGraphic.h"

namespace Orvane::GlyphRecognition {

class RepeatStrokeGraphic : public StrokeGraphic {
 public:
  template <class Archive> void Reflect(Archive& a) { StrokeGraphic::Reflect(a); }

 protected:
  // 2n vertices and 2(n - 1) triangles for a stroke of n >= 2 points; nothing below that.
  void BuildStrokeMesh(const Stroke& s, engine::VertexHelper& vh) override;
};

}  // namespace Orvane::GlyphRecognition
