#pragma once
// Optimal one-to-one assignment of rows to columns of a square cost matrix (Hungarian method
// with row/column potentials and slack values). Ties are broken toward lower indices, so the
// result is the same on every platform. Entries that are not numbers can never be assigned.
#include <optional>
#include <vector>

#include "glyphs/Array2D.h"

namespace Orvane::GlyphRecognition {

// Work arrays of the assignment, kept by a method object so repeated casts do not allocate.
struct HungarianScratch {
  std::vector<float> u, v, slack;
  std::vector<int> rowMatch, colMatch, slackRow, parent;
  std::vector<char> visited;
};

// Entry i of the result is the column assigned to row i; none when no feasible assignment exists
// (for instance every entry is not a number). A 0 x 0 matrix gives an empty assignment.
std::optional<std::vector<int>> HungarianAssign(const Array2D<float>& costMatrix,
                                                HungarianScratch& scratch);
// As HungarianAssign, leaving the assignment in scratch.rowMatch; false when there is none.
bool HungarianAssignInPlace(const Array2D<float>& costMatrix, HungarianScratch& scratch);

}  // namespace Orvane::GlyphRecognition
