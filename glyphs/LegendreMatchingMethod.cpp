/*
 * Reduces each stroke to a coefficient vector, fills a source by target table with the smaller of
 * the forward and reversed distances, assigns strokes on that table and turns the assignment into
 * a GlyphMatch. The tables error and directMatch and the assignment in hungarianScratch_ are
 * members that one step leaves for the next, so the finalizing steps must follow the stroke
 * matching of the same two glyphs. One object therefore handles one match at a time. Matching
 * against many targets also needs SetTargets first, which the overload taking an array calls when
 * the entries have changed.
 */
#include "glyphs/LegendreMatchingMethod.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Orvane::GlyphRecognition {

// degree has to be set before the body runs, because InitCoefficientsGenerator reads it. Called
// from a constructor, that virtual call reaches this class's version, not an override.
LegendreMatchingMethod::LegendreMatchingMethod(int d, float t) : MatchingMethod(t), degree(d) {
  InitCoefficientsGenerator();
}

// The degree is taken from the generator because the cost weights use it. Without a generator it
// stays 0 and the match methods return before reaching them.
LegendreMatchingMethod::LegendreMatchingMethod(std::shared_ptr<LegendreSeries> generator, float t)
    : MatchingMethod(t), legendreGenerator(std::move(generator)) {
  if (legendreGenerator) {
    degree = legendreGenerator->degree;
    legendreGenerator->Init();
  }
}

void LegendreMatchingMethod::InitCoefficientsGenerator() {
  legendreGenerator = std::make_shared<LegendreSeries>(degree);
  legendreGenerator->Init();
}

std::string LegendreMatchingMethod::Name() const {
  return legendreGenerator ? legendreGenerator->ToString() : "[NullGenerator]";
}

// out[s] belongs to stroke s; the assignment is later read back as stroke indices, so this order
// must hold. After a false return out is only partly filled.
bool LegendreMatchingMethod::ComputeGlyph(const Glyph& glyph, GlyphCoefficients& out) {
  out.resize(glyph.strokes.size());
  for (std::size_t s = 0; s < glyph.strokes.size(); ++s) {
    if (!glyph.strokes[s]) return false;
    legendreGenerator->Compute(*glyph.strokes[s], out[s]);
  }
  return true;
}

GlyphMatchPtr LegendreMatchingMethod::Match(const GlyphPtr& src, const GlyphPtr& tgt) {
  if (!src || !tgt || !legendreGenerator) return nullptr;
  // Local vectors leave the cached targets and srcCoeffs_ alone, though the distance tables are
  // still overwritten.
  GlyphCoefficients srcCoeffs, tgtCoeffs;
  if (!ComputeGlyph(*src, srcCoeffs) || !ComputeGlyph(*tgt, tgtCoeffs)) return nullptr;
  return FinalizeMatch(src, tgt, MatchStrokes(srcCoeffs, tgtCoeffs));
}

int LegendreMatchingMethod::MultiMatch(const GlyphPtr& src, const GlyphArray& newTargets,
                                       GlyphMatchPtr& bestMatch) {
  // Compared entry by entry (by identity) rather than by the array's address: a fresh array may
  // reuse a freed one's address, and the entries are what the coefficients belong to.
  bool same = targets && targets->size() == newTargets.size();
  for (std::size_t i = 0; same && i < newTargets.size(); ++i) same = (*targets)[i] == newTargets[i];
  if (!same) SetTargets(newTargets);
  return MultiMatch(src, bestMatch);
}

// Reuse goes by position. With {A, B} cached, {A, C} computes only C, while {B, A} computes both
// again. An entry stays empty for a null glyph, a glyph with a missing stroke or a missing
// generator, and MultiMatch skips it.
void LegendreMatchingMethod::SetTargets(const GlyphArray& newTargets) {
  std::vector<std::shared_ptr<const GlyphCoefficients>> coeffs(newTargets.size());
  for (std::size_t i = 0; i < newTargets.size(); ++i) {
    const GlyphPtr& g = newTargets[i];
    if (!g) continue;
    if (targets && i < targets->size() && (*targets)[i] == g &&
        i < targetGlyphCoefficients.size()) {
      coeffs[i] = targetGlyphCoefficients[i];
      continue;
    }
    if (!legendreGenerator) continue;
    auto c = std::make_shared<GlyphCoefficients>();
    if (ComputeGlyph(*g, *c)) coeffs[i] = std::move(c);
  }
  // Replaced only after the loop, which still compares against the old targets.
  targets = newTargets;
  targetGlyphCoefficients = std::move(coeffs);
}

// Returns the index of the cheapest target even when its cost is above the threshold;
// GlyphMatch::Valid tells whether it is close enough. Clearing bestMatch first means that a return
// of -1 leaves no match behind.
int LegendreMatchingMethod::MultiMatch(const GlyphPtr& src, GlyphMatchPtr& bestMatch) {
  bestMatch = nullptr;
  if (!targets || targetGlyphCoefficients.size() != targets->size() || !src || !legendreGenerator)
    return -1;
  if (!ComputeGlyph(*src, srcCoeffs_)) return -1;
  int best = -1;
  float bestCost = std::numeric_limits<float>::infinity();
  // Only a target that beats the best so far gets its full match built; the others need just
  // the cost, which FinalizeCost computes with the same operations in the same order.
  for (std::size_t i = 0; i < targets->size(); ++i) {
    if (!targetGlyphCoefficients[i]) continue;
    const GlyphPtr& tgt = (*targets)[i];
    if (!MatchStrokesInPlace(srcCoeffs_, *targetGlyphCoefficients[i])) continue;
    float cost = 0;
    // The negated comparison also drops a cost that is not a number, and being strict it keeps the
    // earlier target on a tie.
    if (!FinalizeCost(*src, *tgt, hungarianScratch_.rowMatch, cost) || !(cost < bestCost)) continue;
    GlyphMatchPtr m = FinalizeMatch(src, tgt, hungarianScratch_.rowMatch);
    if (m && m->cost < bestCost) {
      bestCost = m->cost;
      bestMatch = std::move(m);
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Reads error and directMatch as the last stroke matching left them. The cost and weight terms
// must stay equal to those in GetStrokeMatch, or the match found here would disagree with its
// stroke matches.
bool LegendreMatchingMethod::FinalizeCost(const Glyph& src, const Glyph& tgt,
                                          const std::vector<int>& indexMatch, float& cost) const {
  const int n = static_cast<int>(indexMatch.size());
  if (src.Length() != n || tgt.Length() != n || error.Rows() != n) return false;
  float sumCost = 0, sumWeight = 0;
  for (int i = 0; i < n; ++i) {
    const int j = indexMatch[static_cast<std::size_t>(i)];
    if (j < 0 || j >= n) return false;
    const Stroke* a = src.strokes[static_cast<std::size_t>(i)].get();
    const Stroke* b = tgt.strokes[static_cast<std::size_t>(j)].get();
    if (!a || !b || a->Length() < 2 || b->Length() < 2) return false;
    const int pairs = std::max(a->Length(), b->Length());  // what the uniform pairing makes
    const float err = error(i, j);
    // With degree 3, 20 pairs and a distance of 5, a direct stroke adds 5 to the cost and 20 to
    // the weight; a reversed one adds 100 and 80.
    if (directMatch(i, j)) {
      sumCost += err;
      sumWeight += static_cast<float>(pairs);
    } else {
      sumCost += static_cast<float>(pairs) * err;
      sumWeight += static_cast<float>(pairs * (degree + 1));
    }
  }
  // Two glyphs without strokes give 0 / 0, which is not a number, so such a match is never valid.
  cost = std::sqrt(sumCost / sumWeight);
  return true;
}

std::optional<std::vector<int>> LegendreMatchingMethod::MatchStrokes(
    const GlyphCoefficients& srcGlyphCoeffs, const GlyphCoefficients& tgtGlyphCoeffs) {
  if (!MatchStrokesInPlace(srcGlyphCoeffs, tgtGlyphCoeffs)) return std::nullopt;
  return hungarianScratch_.rowMatch;
}

// Rows are source strokes and columns target strokes. Every cell is written below, so the tables
// need no clearing when resized.
bool LegendreMatchingMethod::MatchStrokesInPlace(const GlyphCoefficients& srcGlyphCoeffs,
                                                 const GlyphCoefficients& tgtGlyphCoeffs) {
  if (srcGlyphCoeffs.size() != tgtGlyphCoeffs.size()) return false;
  const int n = static_cast<int>(srcGlyphCoeffs.size());
  error.ResizeUninitialized(n, n);
  directMatch.ResizeUninitialized(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const float a = StrokeCoeffDiff(srcGlyphCoeffs[static_cast<std::size_t>(i)],
                                      tgtGlyphCoeffs[static_cast<std::size_t>(j)]);
      const float b = InvStrokeCoeffDiff(srcGlyphCoeffs[static_cast<std::size_t>(i)],
                                         tgtGlyphCoeffs[static_cast<std::size_t>(j)]);
      // A tie counts as reversed, since only a strictly smaller forward distance is direct.
      directMatch(i, j) = a < b;
      error(i, j) = a < b ? a : b;
    }
  return HungarianAssignInPlace(error, hungarianScratch_);
}

GlyphMatchPtr LegendreMatchingMethod::FinalizeMatch(
    const GlyphPtr& src, const GlyphPtr& tgt, const std::optional<std::vector<int>>& indexMatch) {
  if (!indexMatch || !src || !tgt) return nullptr;
  const int n = static_cast<int>(indexMatch->size());
  if (src->Length() != n || tgt->Length() != n || error.Rows() != n) return nullptr;
  std::vector<StrokeMatch> matches;
  matches.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int j = (*indexMatch)[static_cast<std::size_t>(i)];
    if (j < 0 || j >= n) return nullptr;
    // GetStrokeMatch takes its two strokes from these members, so they must be set before each
    // call.
    srcStroke = src->strokes[static_cast<std::size_t>(i)];
    tgtStroke = tgt->strokes[static_cast<std::size_t>(j)];
    std::optional<StrokeMatch> m = GetStrokeMatch(error(i, j), directMatch(i, j) != 0);
    if (!m) return nullptr;
    matches.push_back(std::move(*m));
  }
  // Released so that the method object does not keep the glyphs' strokes alive.
  srcStroke = nullptr;
  tgtStroke = nullptr;
  // The root of Σ cost / Σ weight over the stroke matches, computed from the same terms in the
  // same order as MultiMatch's quick cost, so the two always agree.
  float cost = 0;
  if (!FinalizeCost(*src, *tgt, *indexMatch, cost)) return nullptr;
  auto result = std::make_shared<GlyphMatch>(src, tgt, std::move(matches), cost, threshold);
  // The tables are used up here; stroke matching has to run again before another FinalizeMatch.
  directMatch.Clear();
  error.Clear();
  return result;
}

// Only the length of a is compared: a shorter b throws, and extra entries of b are ignored.
float LegendreMatchingMethod::StrokeCoeffDiff(const StrokeCoefficients& a,
                                              const StrokeCoefficients& b) const {
  if (b.size() < a.size())
    throw std::invalid_argument("LegendreMatchingMethod: coefficient vectors differ in length.");
  float sum = 0;
  for (std::size_t k = 0; k < a.size(); ++k) sum += (a[k] - b[k]).sqrMagnitude();
  return sum;
}

// Reversing a stroke turns t into -t, which flips the sign of the odd polynomials. On one axis, a
// = (1, 2) and b = (1, -2) are 16 apart forwards but 0 here.
float LegendreMatchingMethod::InvStrokeCoeffDiff(const StrokeCoefficients& a,
                                                 const StrokeCoefficients& b) const {
  if (b.size() < a.size())
    throw std::invalid_argument("LegendreMatchingMethod: coefficient vectors differ in length.");
  float sum = 0;
  for (std::size_t k = 0; k < a.size(); ++k)
    sum += ((k % 2 == 0 ? a[k] : -a[k]) - b[k]).sqrMagnitude();
  return sum;
}

std::optional<StrokeMatch> LegendreMatchingMethod::GetStrokeMatch(float err, bool direct) const {
  if (!srcStroke || !tgtStroke) return std::nullopt;
  const int n = srcStroke->Length(), m = tgtStroke->Length();
  if (n < 2 || m < 2) return std::nullopt;
  // Pair s has source offset floor(s p / m) and target index floor(s p / n), p = min(n, m); both
  // grow by at most 1 per pair, so they are stepped with remainders instead of divisions.
  const int p = std::min(n, m);
  const int c = std::max(n, m);
  std::vector<int> ai, bi;
  ai.reserve(static_cast<std::size_t>(c));
  bi.reserve(static_cast<std::size_t>(c));
  int offset = 0, ti = 0, remA = 0, remB = 0;
  // For n = 2 and m = 4 the pairs are (0,0), (0,1), (1,2), (1,3); reversed, the source indices run
  // 1, 1, 0, 0. Both indices reach their ends on the same step, after max(n, m) pairs.
  while (offset < n && ti < m) {
    ai.push_back(direct ? offset : n - 1 - offset);
    bi.push_back(ti);
    remA += p;
    if (remA >= m) {
      remA -= m;
      ++offset;
    }
    remB += p;
    if (remB >= n) {
      remB -= n;
      ++ti;
    }
  }
  const int pairs = static_cast<int>(ai.size());
  // An inverse pairing is charged per coefficient rather than per pair.
  const float cost = direct ? err : static_cast<float>(pairs) * err;
  const float weight =
      direct ? static_cast<float>(pairs) : static_cast<float>(pairs * (degree + 1));
  return StrokeMatch(cost, weight, srcStroke, tgtStroke, std::move(ai), std::move(bi));
}

}  // namespace Orvane::GlyphRecognition
