#pragma once
// SqrDistanceMatchingMethod: the greedy point walk (see detail/GreedyWalk.h) charged with the
// squared distance of each paired point, run with the source forwards and backwards; the
// glyph cost is then the root-mean-square distance between paired points.
#include <string>

#include "glyphs/StrokeToStrokeMatchingMethod.h"
#include "glyphs/detail/GreedyWalk.h"

namespace Orvane::GlyphRecognition {

class SqrDistanceMatchingMethod : public StrokeToStrokeMatchingMethod {
 public:
  explicit SqrDistanceMatchingMethod(float threshold = defaultThreshold)
      : StrokeToStrokeMatchingMethod(threshold) {}

  std::string Name() const override { return "SqrDistance"; }
  std::optional<StrokeMatch> GetStrokeMatch() override;

 private:
  detail::WalkPath direct_, inverse_;
};

}  // namespace Orvane::GlyphRecognition
