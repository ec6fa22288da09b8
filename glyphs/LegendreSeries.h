#pragma once
// LegendreSeries: projects each coordinate of a stroke, as a function of a parameter t running
// from -1 to 1 over its points, onto the Legendre polynomials P_0 .. P_d. The moments are plain
// sums over the points (not scaled by the step), so coefficients grow with the point count.
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "glyphs/Stroke.h"

namespace Orvane::GlyphRecognition {

// Entry k holds the x and the y coefficient of P_k.
using StrokeCoefficients = std::vector<engine::Vector2>;

class LegendreSeries {
 public:
  static constexpr int kMinDegree = 2;
  static constexpr int kMaxDegree = 20;

  int degree;
  std::vector<std::vector<float>>
      legendrePolynomials;              // P_k as k + 1 coefficients, increasing powers
  std::vector<float> legendreSqrNorms;  // made by Init
  std::vector<float> xMomentIntegrals;
  std::vector<float> yMomentIntegrals;

  // Throws std::invalid_argument "Legendre Series degree has been limited between 2 and 20."
  // outside [2, 20]. Does not call Init.
  explicit LegendreSeries(int degree);
  virtual ~LegendreSeries() = default;

  int Degree() const { return degree; }

  virtual std::string ToString() const;
  // Squared norm of P_k under the series' inner product: 2 / (2k + 1).
  virtual float LegendreSqrNorm(int k) const;
  // Integral over [-1, 1] of P_polyA * P_polyB, from the coefficient arrays.
  virtual float PolyInnerProduct(int polyA, int polyB) const;
  // Fills the moment arrays for the stroke.
  virtual void GetMoments(const Stroke& stroke);

  // New zeroed moment arrays.
  void Reset();
  // Reset, then the squared norms. Must run before Compute.
  void Init();
  // Coefficient vector of the stroke (d + 1 entries). Throws std::logic_error before Init.
  StrokeCoefficients Compute(const Stroke& stroke);
  // As Compute, into a caller-owned vector (resized to d + 1).
  void Compute(const Stroke& stroke, StrokeCoefficients& out);

 protected:
  // Integral over [-1, 1] of the product of two polynomials given by coefficients.
  static float IntegrateProduct(const std::vector<float>& a, const std::vector<float>& b);
};

}  // namespace Orvane::GlyphRecognition
