/*
 * Tests matching by Legendre coefficients, from the polynomials up to the choice among several
 * targets. A series turns a stroke into one coefficient vector per polynomial, and the method
 * compares these vectors for the stroke as drawn and for its reverse. The chosen direction decides
 * how points are paired and how the cost is weighted. MultiMatch also keeps the coefficients of
 * its targets between calls, so the last test checks when they are reused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "GlyphTestUtil.h"

namespace {

using namespace glyph_test;

TEST(LegendreSeries, DegreeIsLimitedToTwoThroughTwenty) {
  for (int d : {1, 21, 0, -3}) {
    try {
      LegendreSeries s(d);
      ADD_FAILURE() << "degree " << d << " accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Legendre Series degree has been limited between 2 and 20.");
    }
  }
  // The Sobolev series and the matching method enforce the same limits.
  EXPECT_THROW(LegendreSobolevSeries(21, 1), std::invalid_argument);
  EXPECT_THROW(LegendreMatchingMethod(1), std::invalid_argument);
  EXPECT_NO_THROW(LegendreSeries(2));
  EXPECT_NO_THROW(LegendreSeries(20));
}

TEST(LegendreSeries, PolynomialsAreOrthogonalWithTheStatedNorms) {
  LegendreSeries plain(6);  // float products cancel badly beyond this
  LegendreSobolevSeries sobolev(6, 0.7f);
  // Coefficients are stored from the lowest power up: this is -0.5 + 1.5 t², the polynomial of
  // degree 2.
  EXPECT_EQ(plain.legendrePolynomials[2], (std::vector<float>{-0.5f, 0, 1.5f}));
  for (LegendreSeries* s :
       {static_cast<LegendreSeries*>(&plain), static_cast<LegendreSeries*>(&sobolev)}) {
    SCOPED_TRACE(s->ToString());
    for (int a = 0; a <= 6; ++a) {
      // The tolerance scales with the norm, as an absolute one would treat large and small norms
      // unequally.
      EXPECT_NEAR(s->PolyInnerProduct(a, a), s->LegendreSqrNorm(a), 1e-3f * s->LegendreSqrNorm(a))
          << a;
      // Legendre polynomials are orthogonal under the plain product; the derivative terms of the
      // Sobolev product vanish only between polynomials of different parity.
      for (int b = a + 1; b <= 6; ++b)
        if (s == &plain || (a + b) % 2 == 1) {
          // With a + b odd, the product of the polynomials and that of their derivatives are odd
          // functions, which integrate to zero over -1 to 1. For degrees 1 and 2 the derivative
          // part is 1 · 3t.
          EXPECT_NEAR(s->PolyInnerProduct(a, b), 0.0f, 1e-4f) << a << "," << b;
        }
    }
  }
}

TEST(LegendreSeries, ComputeNeedsInitAndNamesReadAsText) {
  LegendreSeries s(12);
  EXPECT_THROW(s.Compute(Stroke({{0, 0}, {1, 0}})), std::logic_error);
  s.Init();
  // Degree 12 gives 13 coefficients, since the constant polynomial counts too.
  EXPECT_EQ(s.Compute(Stroke({{0, 0}, {1, 0}})).size(), 13u);
  EXPECT_EQ(s.ToString(), "Legendre Series(12)");
  EXPECT_EQ(LegendreSobolevSeries(12, 1).ToString(), "Legendre-Sobolev Series(12, 1)");
  EXPECT_EQ(LegendreSobolevSeries(12, 0.5f).ToString(), "Legendre-Sobolev Series(12, 0.5)");
  EXPECT_EQ(LegendreMatchingMethod(12).Name(), "Legendre Series(12)");
  // The typed null pointer selects the constructor that takes a series; asking for the name must
  // still work without one.
  EXPECT_EQ(LegendreMatchingMethod(std::shared_ptr<LegendreSeries>()).Name(), "[NullGenerator]");
}

TEST(LegendreSeries, LinearStrokeProjectsOntoTheFirstTwoPolynomials) {
  // x = t on 5 points: moments are plain sums, so coefficient 1 is Σ t² / (2/3) = 2.5 / (2/3).
  LegendreSeries s(4);
  s.Init();
  const auto c = s.Compute(Stroke({{-1, 3}, {-0.5f, 3}, {0, 3}, {0.5f, 3}, {1, 3}}));
  // The x values are symmetric around 0, so their sum cancels.
  EXPECT_NEAR(c[0].x, 0.0f, 1e-6f);
  // The squares are 1 + 0.25 + 0 + 0.25 + 1 = 2.5, and 2.5 / (2/3) = 3.75.
  EXPECT_NEAR(c[1].x, 3.75f, 1e-5f);
  EXPECT_NEAR(c[0].y, 7.5f, 1e-5f);  // 5 × 3 / 2
  EXPECT_NEAR(c[1].y, 0.0f, 1e-5f);
}

TEST(LegendreMatching, ReversedStrokeMatchesInversely) {
  LegendreMatchingMethod method(12);
  const auto pts = Polyline({{-0.5f, -0.3f}, {0.2f, 0.4f}, {0.5f, -0.1f}});
  const auto a = method.legendreGenerator->Compute(Stroke(pts));
  const auto r = method.legendreGenerator->Compute(Stroke(Reversed(pts)));
  // Running a stroke backwards flips the sign of its odd coefficients and keeps the even ones. The
  // inverse difference undoes that and is almost zero, while the direct one stays large; the limit
  // is relative to the latter.
  EXPECT_LT(method.InvStrokeCoeffDiff(r, a), 1e-6f * method.StrokeCoeffDiff(r, a));

  auto m = method.Match(MakeGlyph({Reversed(pts)}), MakeGlyph({pts}));
  ASSERT_TRUE(m);
  // The drawn stroke is walked from its end, so its last point pairs with the target's first.
  EXPECT_EQ(m->strokeMatches[0].aIndices.front(), static_cast<int>(pts.size()) - 1);
  EXPECT_LT(m->cost, 1e-3f);
}

TEST(LegendreMatching, UniformPairingAndItsCostWeights) {
  LegendreMatchingMethod method(12);
  // The strokes are set by hand because GetStrokeMatch works on these two members, which allows
  // testing it without a whole glyph match.
  method.srcStroke = MakeStroke({{0, 0}, {1, 0}});
  method.tgtStroke = MakeStroke({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  auto direct = method.GetStrokeMatch(2.0f, true);
  auto inverse = method.GetStrokeMatch(2.0f, false);
  ASSERT_TRUE(direct && inverse);
  // Two points against four give four pairs: the source index is floor(2s / 4), so 0, 0, 1, 1, and
  // the target index is s. The inverse match counts the source index down from its end.
  EXPECT_EQ(direct->aIndices, (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(direct->bIndices, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(inverse->aIndices, (std::vector<int>{1, 1, 0, 0}));
  EXPECT_EQ(inverse->bIndices, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(direct->cost, 2.0f);
  EXPECT_EQ(direct->weight, 4.0f);
  // The given difference of 2 is multiplied by the 4 pairs, and the weight is 4 x 13. The ratio is
  // therefore 2 / 13, whatever the number of pairs.
  EXPECT_EQ(inverse->cost, 8.0f);
  EXPECT_EQ(inverse->weight, 52.0f);  // pairs × (degree + 1)

  // A stroke with a single point gives no match.
  method.srcStroke = MakeStroke({{0, 0}});
  EXPECT_FALSE(method.GetStrokeMatch(0, true).has_value());

  // Every size: pair s is (floor(s p / m), floor(s p / n)) with p = min(n, m), max(n, m) pairs.
  for (int n = 2; n < 40; n += 3)
    for (int m = 2; m < 40; m += 5) {
      method.srcStroke = std::make_shared<Stroke>(n);
      method.tgtStroke = std::make_shared<Stroke>(m);
      auto sm = method.GetStrokeMatch(1, true);
      ASSERT_TRUE(sm);
      ASSERT_EQ(sm->Length(), std::max(n, m)) << n << "x" << m;
      const int p = std::min(n, m);
      for (int k = 0; k < sm->Length(); ++k) {
        // For 2 x 7 points p is 2, so the last pair, k = 6, has source index 12 / 7 = 1 and target
        // index 12 / 2 = 6: both strokes end on their last point.
        EXPECT_EQ(sm->aIndices[static_cast<std::size_t>(k)], k * p / m)
            << n << "x" << m << " pair " << k;
        EXPECT_EQ(sm->bIndices[static_cast<std::size_t>(k)], k * p / n)
            << n << "x" << m << " pair " << k;
      }
    }
}

TEST(LegendreMatching, GlyphCostWeighsInverseStrokesPerCoefficient) {
  LegendreMatchingMethod method(12);
  const auto target = Polyline({{-0.5f, -0.3f}, {0.2f, 0.4f}, {0.5f, -0.1f}});
  // A slightly different shape with a finer step, so that the cost is not zero and the two strokes
  // differ in length.
  const auto drawn = Polyline({{-0.45f, -0.35f}, {0.25f, 0.4f}, {0.5f, 0.0f}}, 0.04f);
  const auto t = method.legendreGenerator->Compute(Stroke(target));
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "inverse" : "direct");
    const auto src = reversed ? Reversed(drawn) : drawn;
    const auto c = method.legendreGenerator->Compute(Stroke(src));
    GlyphMatchPtr m = method.Match(MakeGlyph({src}), MakeGlyph({target}));
    ASSERT_TRUE(m);
    const float pairs = static_cast<float>(std::max(src.size(), target.size()));
    // In the inverse case the number of pairs cancels and the difference is shared among the 13
    // coefficients; in the direct case it is divided by the number of pairs.
    const float want = reversed ? std::sqrt(method.InvStrokeCoeffDiff(c, t) / 13.0f)
                                : std::sqrt(method.StrokeCoeffDiff(c, t) / pairs);
    EXPECT_FLOAT_EQ(m->cost, want);
    EXPECT_FLOAT_EQ(m->cost, std::sqrt(m->strokeMatches[0].cost / m->strokeMatches[0].weight));
    // MultiMatch's quick cost must not skip it behind a slightly worse earlier target.
    GlyphArray targets{MakeGlyph({Polyline({{-0.5f, -0.2f}, {0.2f, 0.5f}, {0.5f, -0.2f}})}),
                       m->target};
    GlyphMatchPtr best;
    const int idx = method.MultiMatch(m->source, targets, best);
    GlyphMatchPtr other = method.Match(m->source, targets[0]);
    ASSERT_TRUE(best && other);
    // The expected winner comes from matching each target separately, so a target skipped too
    // early shows up as a wrong index or cost.
    EXPECT_EQ(idx, other->cost < m->cost ? 0 : 1);
    EXPECT_EQ(best->cost, std::min(other->cost, m->cost));
  }
}

TEST(LegendreMatching, TargetCacheFollowsGlyphIdentityPerIndex) {
  LegendreMatchingMethod method(12);
  GlyphArray targets{MakeGlyph({Polyline({{0, 0}, {1, 0}})}), nullptr,
                     MakeGlyph({Polyline({{0, 0}, {0, 1}})})};
  GlyphPtr src = MakeGlyph({Polyline({{0, 0}, {0.1f, 1}})});
  GlyphMatchPtr best;
  // The drawn stroke is nearly vertical, like the target at index 2; the null entry between the
  // targets is passed over without shifting the indices.
  EXPECT_EQ(method.MultiMatch(src, targets, best), 2);
  ASSERT_EQ(method.targetGlyphCoefficients.size(), 3u);
  EXPECT_EQ(method.targetGlyphCoefficients[1], nullptr);  // empty entry: no coefficients
  // Copies the pointers, so the comparisons below ask whether the very same coefficient objects
  // are still in place.
  const auto first = method.targetGlyphCoefficients;

  method.MultiMatch(src, targets, best);
  GlyphArray copy = targets;  // what the draw input passes at every cast
  // A different array with the same glyph objects must keep the cache: what counts is the glyph at
  // each index, not the array.
  method.MultiMatch(src, copy, best);
  EXPECT_EQ(method.targetGlyphCoefficients, first);

  // A new glyph object at index 0 is computed afresh; index 2 keeps its coefficients.
  copy[0] = MakeGlyph({Polyline({{0, 0}, {1, 0}})});
  method.MultiMatch(src, copy, best);
  // The new glyph has the same points as the old one, so equal geometry alone does not keep an
  // entry.
  EXPECT_NE(method.targetGlyphCoefficients[0], first[0]);
  EXPECT_EQ(method.targetGlyphCoefficients[2], first[2]);

  // The cached costs equal those computed afresh by Match.
  auto fresh = method.Match(src, copy[2]);
  ASSERT_TRUE(fresh && best);
  EXPECT_EQ(fresh->cost, best->cost);
}

}  // namespace
