/*
 * Holds a set of strokes and turns them into UI vertices on demand. Changing the strokes only
 * marks the vertices dirty; OnPopulateMesh later refreshes scale, width and vertexColor_ and then
 * calls BuildStrokeMesh for each stroke that is not null. The point, normal and pair helpers read
 * those fields, so the refresh has to come first.
 */
#include "glyphs/drawing/StrokeGraphic.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace Orvane::GlyphRecognition {

using engine::Vector3;

void StrokeGraphic::SetStrokes(const Glyph& glyph) {
  strokes_ = glyph.strokes;
  SetVerticesDirty();
}

void StrokeGraphic::SetStrokes(std::vector<StrokePtr> strokes) {
  strokes_ = std::move(strokes);
  SetVerticesDirty();
}

void StrokeGraphic::ClearStrokes() {
  strokes_.reset();
  SetVerticesDirty();
}

engine::Texture2D* StrokeGraphic::mainTexture() const { return engine::Graphic::mainTexture(); }

void StrokeGraphic::OnPopulateMesh(engine::VertexHelper& vh) {
  vh.Clear();
  if (!strokes_) return;
  engine::RectTransform* rt = rectTransform();
  engine::Rect r = rt ? rt->rect() : engine::Rect{};
  scale = {r.width, r.height};
  width = relativeWidth * std::sqrt(scale.x * scale.x + scale.y * scale.y);
  vertexColor_ = engine::UIVertex::ToColor32(color());
  for (const StrokePtr& s : *strokes_)
    if (s) BuildStrokeMesh(*s, vh);
}

Vector3 StrokeGraphic::ScaledPoint(const Stroke& s, int i) const {
  const engine::Vector2& p = s.points[static_cast<size_t>(i)];
  return {p.x * scale.x, p.y * scale.y, 0};
}

Vector3 StrokeGraphic::SegmentNormal(Vector3 a, Vector3 b) const {
  Vector3 d = b - a;
  float r = d.magnitude() / width;
  Vector3 n{-d.y, d.x, 0};
  // n starts out as long as the segment: with width 10 and d = (20, 0), r is 2 and (0, 20) becomes
  // (0, 5).
  return r > 0 ? n * (0.5f / r) : n;
}

Vector3 StrokeGraphic::JoinDirection(Vector3 n0, Vector3 n1) {
  Vector3 s = n0 + n1;
  float m = s.magnitude();
  return m > 0.00001f ? s / m : Vector3{};
}

void StrokeGraphic::AddPair(engine::VertexHelper& vh, Vector3 p, Vector3 offset, float u,
                            bool first) const {
  vh.AddVert(p - offset, vertexColor_, engine::Vector2{u, 0});
  vh.AddVert(p + offset, vertexColor_, engine::Vector2{u, 1});
  if (first) return;
  int c = vh.currentVertCount();
  // The previous pair sits at c - 4 and c - 3. A second pair with c = 4 gives (0, 1, 2) and (2, 1,
  // 3).
  vh.AddTriangle(c - 4, c - 3, c - 2);
  vh.AddTriangle(c - 2, c - 3, c - 1);
}

}  // namespace Orvane::GlyphRecognition
