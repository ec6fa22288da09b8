#pragma once
// The DTW grids filled cell by cell in the plain textbook order (source index inner, target
// index outer). The method's BuildDTW fills them in a faster order; tests hold the two equal.
#include "glyphs/SqrDistanceDTWMatchingMethod.h"

namespace Orvane::GlyphRecognition::detail {

void BuildDTWReference(const Stroke& a, const Stroke& b, Array2D<SqrDistanceDTWMatchingMethod::DTWNode>& direct,
                       Array2D<SqrDistanceDTWMatchingMethod::DTWNode>& inverse);

}  // namespace Orvane::GlyphRecognition::detail
