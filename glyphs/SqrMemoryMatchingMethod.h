#pragma once
// SqrMemoryMatchingMethod: the greedy point walk charged with a memory cost that compares the
// offset between paired points with the previous pair's offset. alpha in [0, 1]: 0 gives the
// squared distance, 1 charges only changes of the offset, so a shifted drawing costs little.
#include <string>

#include "glyphs/StrokeToStrokeMatchingMethod.h"
#include "glyphs/detail/GreedyWalk.h"

namespace Orvane::GlyphRecognition {

class SqrMemoryMatchingMethod : public StrokeToStrokeMatchingMethod {
 public:
  float half1PlusSqrAlpha;  // (1 + alpha^2) / 2
  float half4TimesAlpha;    // 2 alpha

  explicit SqrMemoryMatchingMethod(float alpha = 0.5f, float threshold = defaultThreshold)
      : StrokeToStrokeMatchingMethod(threshold),
        half1PlusSqrAlpha((1 + alpha * alpha) * 0.5f),
        half4TimesAlpha(alpha + alpha) {}

  std::string Name() const override { return "SqrMemory"; }
  std::optional<StrokeMatch> GetStrokeMatch() override;

  // ½(|a − alpha·b|² + |b − alpha·a|²), computed as (|a|² + |b|²)·half1PlusSqrAlpha −
  // (a·b)·half4TimesAlpha.
  float FeatureDistance(engine::Vector2 a, engine::Vector2 b) const {
    return (a.sqrMagnitude() + b.sqrMagnitude()) * half1PlusSqrAlpha -
           engine::Vector2::Dot(a, b) * half4TimesAlpha;
  }

 private:
  detail::WalkPath direct_, inverse_;
};

}  // namespace Orvane::GlyphRecognition
