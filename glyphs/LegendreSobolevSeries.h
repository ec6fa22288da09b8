#pragma once
// LegendreSobolevSeries: the Legendre series under a Sobolev inner product (values plus mu times
// first derivatives), which weighs a stroke's slopes as well as its positions.
#include <string>

#include "glyphs/LegendreSeries.h"

namespace Orvane::GlyphRecognition {

class LegendreSobolevSeries : public LegendreSeries {
 public:
  float mu;  // weight of the derivative term

  // Throws as LegendreSeries for a degree outside [2, 20].
  LegendreSobolevSeries(int degree, float mu) : LegendreSeries(degree), mu(mu) {}

  std::string ToString() const override;
  // 2 / (2k + 1) + mu (k + 1) k.
  float LegendreSqrNorm(int k) const override;
  float PolyInnerProduct(int polyA, int polyB) const override;
  void GetMoments(const Stroke& stroke) override;
};

}  // namespace Orvane::GlyphRecognition
