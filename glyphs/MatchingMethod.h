#pragma once
// MatchingMethod: the contract of every glyph matching method. A method compares a source
// (drawn) glyph with a target glyph and returns a GlyphMatch whose cost says how far apart they
// are; MultiMatch picks the cheapest of many targets.
//
// A method object keeps per-call scratch state: one object must not run two matches at once.
#include <optional>
#include <string>
#include <vector>

#include "glyphs/Array2D.h"
#include "glyphs/GlyphMatch.h"
#include "glyphs/GlyphSet.h"
#include "glyphs/HungarianMethod.h"

namespace Orvane::GlyphRecognition {

class MatchingMethod {
 public:
  // The largest cost at which a match counts as valid.
  float threshold = 0;

  virtual ~MatchingMethod() = default;

  // The match of src against tgt, or none when they cannot be compared (a missing glyph,
  // different stroke counts, a stroke pair the method cannot compare).
  virtual GlyphMatchPtr Match(const GlyphPtr& src, const GlyphPtr& tgt) = 0;
  // Index of the cheapest target (strictly cheaper wins, so ties go to the lower index), or -1;
  // bestMatch gets its match, or none. Empty entries and costs that are not numbers are skipped.
  // The threshold plays no part: the caller judges bestMatch->Valid().
  virtual int MultiMatch(const GlyphPtr& src, const GlyphArray& targets, GlyphMatchPtr& bestMatch);
  virtual std::string Name() const = 0;

  // Optimal assignment of rows to columns of a square cost matrix: entry i is the column of row i;
  // none when no feasible assignment exists.
  static std::optional<std::vector<int>> HungarianMethod(const Array2D<float>& costMatrix);

 protected:
  MatchingMethod() = default;
  explicit MatchingMethod(float threshold) : threshold(threshold) {}

  HungarianScratch hungarianScratch_;
};

}  // namespace Orvane::GlyphRecognition
