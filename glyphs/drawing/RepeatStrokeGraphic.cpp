/*
 * Turns one stroke into a ribbon of quads, with u equal to the distance travelled divided by the
 * stroke width.
 */
#include "glyphs/drawing/RepeatStrokeGraphic.h"

namespace Orvane::GlyphRecognition {

using engine::Vector3;

void RepeatStrokeGraphic::BuildStrokeMesh(const Stroke& s, engine::VertexHelper& vh) {
  const int n = s.Length();
  if (n < 2) return;
  const float h = width * 0.5f;

  Vector3 prev = ScaledPoint(s, 0);
  Vector3 nPrev = SegmentNormal(prev, ScaledPoint(s, 1));
  AddPair(vh, prev, nPrev, 0, true);

  float length = 0;  // along the polyline so far, in the rectangle's units
  for (int i = 1; i < n - 1; ++i) {
    Vector3 qi = ScaledPoint(s, i);
    length += (qi - prev).magnitude();
    Vector3 nNext = SegmentNormal(qi, ScaledPoint(s, i + 1));
    // The joint offset keeps length h instead of being lengthened, so the ribbon narrows a little
    // at bends. With width 10, a joint 25 units along gets u = 2.5.
    AddPair(vh, qi, JoinDirection(nPrev, nNext) * h, length / width, false);
    nPrev = nNext;
    prev = qi;
  }

  Vector3 qn = ScaledPoint(s, n - 1);
  length += (qn - prev).magnitude();
  AddPair(vh, qn, nPrev, length / width, false);
}

}  // namespace Orvane::GlyphRecognition
