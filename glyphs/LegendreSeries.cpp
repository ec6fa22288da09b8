/*
 * Describes a stroke by Legendre coefficients, with x and y handled separately over a parameter t
 * running from -1 to 1. The constructor builds the polynomials, Init prepares their norms, and
 * Compute gathers power moments of the points and combines them into coefficients. Init must come
 * before Compute. The moments are members overwritten by each Compute, so one series serves one
 * stroke at a time.
 */
#include "glyphs/LegendreSeries.h"

#include <stdexcept>

namespace Orvane::GlyphRecognition {

LegendreSeries::LegendreSeries(int d) : degree(d) {
  if (d < kMinDegree || d > kMaxDegree)
    throw std::invalid_argument("Legendre Series degree has been limited between 2 and 20.");
  legendrePolynomials.resize(static_cast<std::size_t>(d) + 1);
  legendrePolynomials[0] = {1.0f};
  legendrePolynomials[1] = {0.0f, 1.0f};
  // Bonnet's recursion: k P_k = (2k - 1) t P_(k-1) - (k - 1) P_(k-2).
  for (int k = 2; k <= d; ++k) {
    const std::vector<float>& p1 = legendrePolynomials[static_cast<std::size_t>(k - 1)];
    const std::vector<float>& p2 = legendrePolynomials[static_cast<std::size_t>(k - 2)];
    std::vector<float> p(static_cast<std::size_t>(k) + 1);
    const auto fk = static_cast<float>(k);
    // The constant term stands apart because t P_(k-1) adds nothing to it and index j - 1 would
    // fall below 0.
    p[0] = p2[0] * static_cast<float>(1 - k) / fk;
    for (int j = 1; j <= k; ++j) {
      // P_(k-2) ends at t^(k-2), so higher powers read as 0 rather than past its end.
      const float q = j <= k - 2 ? p2[static_cast<std::size_t>(j)] : 0.0f;
      p[static_cast<std::size_t>(j)] =
          (static_cast<float>(2 * k - 1) * p1[static_cast<std::size_t>(j - 1)] -
           static_cast<float>(k - 1) * q) /
          fk;
    }
    legendrePolynomials[static_cast<std::size_t>(k)] = std::move(p);
  }
}

std::string LegendreSeries::ToString() const {
  return "Legendre Series(" + std::to_string(degree) + ")";
}

// The integral of P_k squared over [-1, 1]: 2 for k = 0, 0.4 for k = 2.
float LegendreSeries::LegendreSqrNorm(int k) const { return 2.0f / static_cast<float>(2 * k + 1); }

// Multiplies the polynomials out, then integrates term by term. P_1 with itself gives {0, 0, 1}
// and so 2 / 3, equal to LegendreSqrNorm(1).
float LegendreSeries::IntegrateProduct(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.empty() || b.empty()) return 0;
  std::vector<float> prod(a.size() + b.size() - 1, 0.0f);
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j) prod[i + j] += a[i] * b[j];
  // Odd powers integrate to 0 over [-1, 1]; t^i integrates to 2 / (i + 1) for even i.
  float sum = 0;
  for (std::size_t i = 0; i < prod.size(); i += 2)
    sum += prod[i] * (2.0f / static_cast<float>(i + 1));
  return sum;
}

// An index outside the built polynomials throws std::out_of_range; a negative one becomes a huge
// unsigned value and throws too.
float LegendreSeries::PolyInnerProduct(int polyA, int polyB) const {
  return IntegrateProduct(legendrePolynomials.at(static_cast<std::size_t>(polyA)),
                          legendrePolynomials.at(static_cast<std::size_t>(polyB)));
}

void LegendreSeries::Reset() {
  xMomentIntegrals.assign(static_cast<std::size_t>(degree) + 1, 0.0f);
  yMomentIntegrals.assign(static_cast<std::size_t>(degree) + 1, 0.0f);
}

void LegendreSeries::Init() {
  Reset();
  legendreSqrNorms.resize(static_cast<std::size_t>(degree) + 1);
  for (int k = 0; k <= degree; ++k)
    legendreSqrNorms[static_cast<std::size_t>(k)] = LegendreSqrNorm(k);
}

void LegendreSeries::GetMoments(const Stroke& stroke) {
  // The sums below accumulate, so the last stroke's moments must go first.
  Reset();
  const int n = stroke.Length();
  // Points are spaced evenly by index, not by distance: 5 points sit at -1, -0.5, 0, 0.5 and 1. A
  // single point is used at -1 before the infinite step is added, and an empty stroke leaves all
  // moments 0.
  const float h = 2.0f / static_cast<float>(n - 1);
  float t = -1.0f;
  float* xm = xMomentIntegrals.data();
  float* ym = yMomentIntegrals.data();
  for (const engine::Vector2& p : stroke.points) {
    float tp = 1.0f;
    for (int i = 0; i <= degree; ++i) {
      xm[i] += p.x * tp;
      ym[i] += p.y * tp;
      tp *= t;
    }
    t += h;
  }
}

StrokeCoefficients LegendreSeries::Compute(const Stroke& stroke) {
  StrokeCoefficients out;
  Compute(stroke, out);
  return out;
}

void LegendreSeries::Compute(const Stroke& stroke, StrokeCoefficients& out) {
  if (legendreSqrNorms.size() != static_cast<std::size_t>(degree) + 1)
    throw std::logic_error("LegendreSeries: Init must run before Compute.");
  GetMoments(stroke);
  out.resize(static_cast<std::size_t>(degree) + 1);
  for (int k = 0; k <= degree; ++k) {
    const std::vector<float>& pk = legendrePolynomials[static_cast<std::size_t>(k)];
    float cx = 0, cy = 0;
    // Weighting the moments by P_k's factors equals summing each point times P_k(t), without
    // evaluating P_k at each point. For k = 2 that is 1.5 times moment 2 minus 0.5 times moment 0,
    // then divided by 0.4.
    for (int j = 0; j <= k; ++j) {
      cx += pk[static_cast<std::size_t>(j)] * xMomentIntegrals[static_cast<std::size_t>(j)];
      cy += pk[static_cast<std::size_t>(j)] * yMomentIntegrals[static_cast<std::size_t>(j)];
    }
    const float norm = legendreSqrNorms[static_cast<std::size_t>(k)];
    out[static_cast<std::size_t>(k)] = {cx / norm, cy / norm};
  }
}

}  // namespace Orvane::GlyphRecognition
