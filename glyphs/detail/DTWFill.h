#pragma once
// Filling the DTW cost grids. Every cell depends only on its three predecessors, so any order
// that visits them first gives the same grid; the fast fills advance several source rows at once
// in a wavefront and apply the node rule lane by lane with vector min and compare instructions,
// which decide exactly as the scalar "a < b ? a : b" does (ties, infinities and values that are
// not numbers included). The reference fill is the plain cell-by-cell order; tests hold them equal.
#include <vector>

#include "glyphs/SqrDistanceDTWMatchingMethod.h"

namespace Orvane::GlyphRecognition::detail {

using DTWNode = SqrDistanceDTWMatchingMethod::DTWNode;

// Both grids (row-major, n x m, n and m at least 2) with row 0 and column 0 already filled; fills
// the rest. scratch is reused between calls.
void FillDTWInterior(const engine::Vector2* A, int n, const engine::Vector2* B, int m,
                     DTWNode* direct, DTWNode* inverse, std::vector<float>& scratch);

// Lanes of the interior fill: 0 picks the widest the processor runs (the default); 1, 4 and 8
// force the scalar, four-lane and eight-lane fills (tests use this to check each).
void SetDTWFillLanes(int lanes);

// The grids filled cell by cell in the textbook order (source index inner, target index outer).
void BuildDTWReference(const Stroke& a, const Stroke& b, Array2D<DTWNode>& direct,
                       Array2D<DTWNode>& inverse);

}  // namespace Orvane::GlyphRecognition::detail
