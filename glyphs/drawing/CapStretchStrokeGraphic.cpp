/*
 * Emits the ribbon as vertex pairs from start to end, carrying the previous segment's normal
 * forward so that each inner point can join its two neighbouring segments.
 */
#include "glyphs/drawing/CapStretchStrokeGraphic.h"

namespace Orvane::GlyphRecognition {

using engine::Vector3;

void CapStretchStrokeGraphic::BuildStrokeMesh(const Stroke& s, engine::VertexHelper& vh) {
  const int n = s.Length();
  if (n < 2) return;
  const float c = capSize;
  // With capSize 0.25 and n = 3 the step is 0.25, so the points sit at u 0.25, 0.5 and 0.75.
  const float step = (1 - 2 * c) / static_cast<float>(n - 1);
  const float h = width * 0.5f;

  Vector3 q0 = ScaledPoint(s, 0);
  Vector3 nPrev = SegmentNormal(q0, ScaledPoint(s, 1));
  Vector3 u0 = SegmentDirection(nPrev);
  AddPair(vh, q0 - u0, nPrev, 0, true);  // start cap
  AddPair(vh, q0, nPrev, c, false);

  for (int i = 1; i < n - 1; ++i) {
    Vector3 qi = ScaledPoint(s, i);
    Vector3 nNext = SegmentNormal(qi, ScaledPoint(s, i + 1));
    AddPair(vh, qi, JoinDirection(nPrev, nNext) * h, c + static_cast<float>(i) * step, false);
    nPrev = nNext;
  }

  Vector3 qn = ScaledPoint(s, n - 1);
  AddPair(vh, qn, nPrev, c + static_cast<float>(n - 1) * step, false);
  AddPair(vh, qn + SegmentDirection(nPrev), nPrev, (1 - c) + c, false);  // end cap
}

}  // namespace Orvane::GlyphRecognition
