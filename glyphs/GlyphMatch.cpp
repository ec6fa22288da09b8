/*
 * Builds in-between strokes for a match by evaluating Lerp(t) on each stroke match; SetLerpStrokes
 * falls back to GetLerpStrokes when the caller's array has the wrong size.
 */
#include "glyphs/GlyphMatch.h"

namespace Orvane::GlyphRecognition {

std::vector<StrokePtr> GlyphMatch::GetLerpStrokes(float t) const {
  std::vector<StrokePtr> out;
  out.reserve(strokeMatches.size());
  for (const StrokeMatch& m : strokeMatches) out.push_back(std::make_shared<Stroke>(m.Lerp(t)));
  return out;
}

void GlyphMatch::SetLerpStrokes(float t, std::vector<StrokePtr>& strokesArray) const {
  if (strokesArray.size() != strokeMatches.size()) {
    strokesArray = GetLerpStrokes(t);
    return;
  }
  for (std::size_t i = 0; i < strokeMatches.size(); ++i) {
    if (!strokesArray[i]) strokesArray[i] = std::make_shared<Stroke>();
    // Written through the shared pointer, so other holders of this stroke see the change.
    strokesArray[i]->SetToMatchLerp(strokeMatches[i], t);
  }
}

}  // namespace Orvane::GlyphRecognition
