// Glyph creation, normalisation and equality.
#include "glyphs/Glyph.h"

#include <cmath>
#include <stdexcept>

namespace Orvane::GlyphRecognition {

using engine::Vector2;

Glyph::Glyph(std::string assetName, std::vector<StrokePtr> glyphStrokes)
    : strokes(std::move(glyphStrokes)) {
  name = std::move(assetName);
}

// The new glyph shares the stroke objects, so normalising it also moves and scales the points the
// caller holds. The null check covers the whole list first, so a refused call leaves the strokes
// unchanged.
std::shared_ptr<Glyph> Glyph::CreateGlyph(const std::vector<StrokePtr>& src) {
  for (const StrokePtr& s : src)
    if (!s) throw std::invalid_argument("Glyph: CreateGlyph was given a missing stroke.");
  auto glyph = std::make_shared<Glyph>();
  glyph->strokes = src;
  glyph->Normalize();
  return glyph;
}

std::shared_ptr<Glyph> Glyph::CreateGlyph(const std::vector<StrokePtr>& src, float sampleDistance) {
  auto glyph = CreateGlyph(src);
  // Must follow the normalisation: the distance is measured against a glyph whose larger side is
  // 1.
  glyph->Resample(sampleDistance);
  return glyph;
}

const StrokePtr& Glyph::Item(int index) const {
  if (index < 0 || index >= Length())
    throw std::out_of_range("Glyph: stroke index " + std::to_string(index) + " out of range [0, " +
                            std::to_string(Length()) + ")");
  return strokes[static_cast<std::size_t>(index)];
}

// Example: bounds of x 0 to 4 and y 0 to 2 have the centre (2, 1). After the shift the half sizes
// are 2 and 1, so the factor is 1 / (2 + 2) = 0.25 and the glyph spans -0.5 to 0.5 by -0.25 to
// 0.25.
void Glyph::Normalize() {
  if (strokes.empty()) return;
  // An empty stroke's zero rectangle takes part too, pulling the union toward the origin.
  const engine::Rect first = strokes[0]->Bounds();
  float minX = first.xMin(), minY = first.yMin(), maxX = first.xMax(), maxY = first.yMax();
  for (const StrokePtr& s : strokes) {
    const engine::Rect b = s->Bounds();
    if (b.xMin() < minX) minX = b.xMin();
    if (b.yMin() < minY) minY = b.yMin();
    if (b.xMax() > maxX) maxX = b.xMax();
    if (b.yMax() > maxY) maxY = b.yMax();
  }
  const Vector2 c((minX + maxX) * 0.5f, (minY + maxY) * 0.5f);
  for (const StrokePtr& s : strokes) s->Translate(-c);

  // Each half size is the larger distance from the centre to either edge; the larger of the two
  // then scales both axes, which keeps the aspect.
  const float hx = std::fmax(maxX - c.x, -(minX - c.x));
  const float hy = std::fmax(maxY - c.y, -(minY - c.y));
  const float h = std::fmax(hx, hy);
  const float s = 1.0f / (h + h);
  // Zero extent (all points coincide) gives an infinite factor: keep the glyph centred instead
  // of turning every coordinate into a value that is not a number.
  if (!std::isfinite(s)) return;
  for (const StrokePtr& st : strokes) st->Scale(Vector2(s, s));
}

void Glyph::Resample(float sampleDistance) {
  // Written as a negated comparison so that NaN is turned away too.
  if (!(sampleDistance >= Stroke::minSampleDistance)) return;
  for (const StrokePtr& s : strokes) s->Resample(sampleDistance);
}

void Glyph::DrawGlyph(Vector2 position, Vector2 scale) const {
  for (const StrokePtr& s : strokes) s->DrawStroke(position, scale);
}

// Stroke order counts: the same strokes listed in another order make an unequal glyph.
bool operator==(const Glyph& a, const Glyph& b) {
  if (&a == &b) return true;
  if (a.strokes.size() != b.strokes.size()) return false;
  for (std::size_t i = 0; i < a.strokes.size(); ++i)
    if (!Stroke::Equals(a.strokes[i].get(), b.strokes[i].get())) return false;
  return true;
}

// Two null pointers are equal, one null is not equal to a glyph.
bool Glyph::Equals(const Glyph* a, const Glyph* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return *a == *b;
}

}  // namespace Orvane::GlyphRecognition
