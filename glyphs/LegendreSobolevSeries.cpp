/*
 * Extends the plain series with a derivative part: the norms, polynomial products and moments each
 * take the plain Legendre term and add one scaled by mu. All three must use the same mu, or the
 * moments no longer fit the norms. At mu = 0 they reduce to the plain terms.
 */
#include "glyphs/LegendreSobolevSeries.h"

#include <charconv>
#include <cmath>

namespace Orvane::GlyphRecognition {

namespace {
// Shortest text that reads back as the same float: 1 gives "1", 0.5 gives "0.5".
std::string FloatText(float v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so the end pointer sets the length.
  return std::string(buf, res.ptr);
}

// Entry j moves down to j - 1, times j: {-0.5, 0, 1.5} gives {0, 3}. A constant gives an empty
// vector.
std::vector<float> Derivative(const std::vector<float>& p) {
  std::vector<float> d;
  for (std::size_t j = 1; j < p.size(); ++j) d.push_back(static_cast<float>(j) * p[j]);
  return d;
}
}  // namespace

std::string LegendreSobolevSeries::ToString() const {
  return "Legendre-Sobolev Series(" + std::to_string(degree) + ", " + FloatText(mu) + ")";
}

float LegendreSobolevSeries::LegendreSqrNorm(int k) const {
  return 2.0f / static_cast<float>(2 * k + 1) +
         mu * static_cast<float>(k + 1) * static_cast<float>(k);
}

float LegendreSobolevSeries::PolyInnerProduct(int polyA, int polyB) const {
  const float base = LegendreSeries::PolyInnerProduct(polyA, polyB);
  // P_0 is constant, so its derivative product is zero.
  if (polyA == 0 || polyB == 0) return base;
  return base +
         mu * IntegrateProduct(Derivative(legendrePolynomials.at(static_cast<std::size_t>(polyA))),
                               Derivative(legendrePolynomials.at(static_cast<std::size_t>(polyB))));
}

void LegendreSobolevSeries::GetMoments(const Stroke& stroke) {
  Reset();
  const int n = stroke.Length();
  if (n == 0) return;
  const float h = 2.0f / static_cast<float>(n - 1);
  float t = -1.0f;
  // Taken after Reset, which makes new arrays.
  float* xm = xMomentIntegrals.data();
  float* ym = yMomentIntegrals.data();
  for (const engine::Vector2& p : stroke.points) {
    const float t2 = t * t;
    float tp = 1.0f;
    for (int i = 0; i <= degree; ++i) {
      // Integration by parts moves the derivative product onto P_k'' (the weight's second term).
      float w = tp - tp * (mu * static_cast<float>(i) * static_cast<float>(i - 1)) / t2;
      if (std::isnan(w)) w = tp;  // at t = 0
      xm[i] += p.x * w;
      ym[i] += p.y * w;
      tp *= t;
    }
    t += h;
  }
  // Boundary term of the integration by parts; not scaled like the sums.
  const engine::Vector2 first = stroke.points.front(), last = stroke.points.back();
  // s is the derivative sign of t^i at -1: i = 1 adds mu * (last - first), i = 2 adds 2 * mu *
  // (last + first).
  for (int i = 0; i <= degree; ++i) {
    const float s = (i % 2 == 0) ? -1.0f : 1.0f;
    xm[i] += mu * static_cast<float>(i) * (last.x - s * first.x);
    ym[i] += mu * static_cast<float>(i) * (last.y - s * first.y);
  }
}

}  // namespace Orvane::GlyphRecognition
