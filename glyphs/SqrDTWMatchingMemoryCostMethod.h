#pragma once
// SqrDTWMatchingMemoryCostMethod: the warping path of SqrDistanceDTWMatchingMethod (chosen by
// squared distance), charged afterwards with the memory cost between consecutive pairs, so a
// merely shifted drawing costs little when alpha is near 1.
#include <string>

#include "glyphs/SqrDistanceDTWMatchingMethod.h"

namespace Orvane::GlyphRecognition {

class SqrDTWMatchingMemoryCostMethod : public SqrDistanceDTWMatchingMethod {
 public:
  float half1PlusSqrAlpha;  // (1 + alpha^2) / 2
  float half4TimesAlpha;    // 2 alpha

  explicit SqrDTWMatchingMemoryCostMethod(float alpha = 0.5f, float threshold = defaultThreshold)
      : SqrDistanceDTWMatchingMethod(threshold),
        half1PlusSqrAlpha((1 + alpha * alpha) * 0.5f),
        half4TimesAlpha(alpha + alpha) {}

  std::string Name() const override { return "SqrDistance DTW Matching - SqrMemory Cost"; }
  std::optional<StrokeMatch> GetStrokeMatch() override;

  float FeatureDistance(engine::Vector2 a, engine::Vector2 b) const {
    return (a.sqrMagnitude() + b.sqrMagnitude()) * half1PlusSqrAlpha -
           engine::Vector2::Dot(a, b) * half4TimesAlpha;
  }
};

}  // namespace Orvane::GlyphRecognition
