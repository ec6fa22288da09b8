#pragma once
// Drawings of a glyph as different players draw it on the panel: shifted, larger or smaller,
// a little stretched and turned, with a wobbly hand, and drawn fast or slowly (the pointer
// moves further or less far between two frames, and the draw input fills the gaps with
// straight pieces). Everything comes from one seeded generator, so a failure repeats.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/math/Vector2.h"
#include "glyphs/Glyph.h"
#include "glyphs/Stroke.h"

namespace content_test {

using engine::Vector2;
using Orvane::GlyphRecognition::Glyph;
using Orvane::GlyphRecognition::GlyphPtr;
using Orvane::GlyphRecognition::Stroke;
using Orvane::GlyphRecognition::StrokePtr;

struct DrawingStyle {
  Vector2 shift;              // drawing units
  float size = 1;             // the drawing's larger side, drawing units
  float aspect = 1;           // width stretch against height
  float degrees = 0;          // turn
  float wobble = 0;           // amplitude of a slow tremor, share of the size
  float shake = 0;            // per-point noise, share of the size
  float pointerStep = 0.05f;  // pointer travel per frame, drawing units
};

inline DrawingStyle RandomStyle(std::mt19937& rng) {
  std::uniform_real_distribution<float> u(-1, 1);
  std::uniform_real_distribution<float> u01(0, 1);
  DrawingStyle s;
  s.shift = {0.15f * u(rng), 0.15f * u(rng)};
  s.size = 0.55f + 0.5f * u01(rng);
  s.aspect = 1 + 0.12f * u(rng);
  s.degrees = 8 * u(rng);
  s.wobble = 0.02f * u01(rng);
  s.shake = 0.005f * u01(rng);
  s.pointerStep = 0.01f + 0.11f * u01(rng);
  return s;
}

// Pointer positions along `points` every `step` (the ends included), as a finger at constant
// speed seen once per frame.
inline std::vector<Vector2> PointerPath(const std::vector<Vector2>& points, float step) {
  std::vector<Vector2> out;
  if (points.empty()) return out;
  out.push_back(points.front());
  float carry = step;
  for (size_t i = 1; i < points.size(); ++i) {
    Vector2 a = points[i - 1], b = points[i];
    float len = Vector2::Distance(a, b);
    float t = carry;
    while (t < len) {
      out.push_back(Vector2::LerpUnclamped(a, b, t / len));
      t += step;
    }
    carry = t - len;
  }
  out.push_back(points.back());
  return out;
}

// What the draw input keeps of a pointer path: a point every `sampleDistance` along straight
// pieces between the pointer positions, and the release position.
inline std::vector<Vector2> InputStroke(const std::vector<Vector2>& pointer, float sampleDistance) {
  std::vector<Vector2> out;
  if (pointer.empty()) return out;
  Vector2 prev = pointer.front();
  out.push_back(prev);
  for (size_t i = 1; i + 1 < pointer.size(); ++i) {
    Vector2 delta = pointer[i] - prev;
    float length = delta.magnitude();
    Vector2 u = length == 0 ? delta : delta / length;
    while (length > sampleDistance) {
      prev = prev + u * sampleDistance;
      out.push_back(prev);
      length -= sampleDistance;
    }
  }
  out.push_back(pointer.back());
  return out;
}

// The glyph's strokes (any box) shaped by `style`, in drawing units: the path the finger takes.
inline std::vector<std::vector<Vector2>> Shape(const Glyph& glyph, const DrawingStyle& style,
                                               std::mt19937& rng) {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const StrokePtr& s : glyph.strokes)
    for (const Vector2& p : s->points) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
  const Vector2 centre{(minX + maxX) / 2, (minY + maxY) / 2};
  const float side = std::max(std::max(maxX - minX, maxY - minY), 1e-6f);
  const float rad = style.degrees * 3.14159265f / 180;
  const float c = std::cos(rad), sn = std::sin(rad);
  std::uniform_real_distribution<float> u(0, 6.2831853f);

  std::vector<std::vector<Vector2>> out;
  for (const StrokePtr& s : glyph.strokes) {
    const float phase = u(rng), freq = 1.5f + u(rng) / 3;
    std::vector<Vector2> shaped;
    const size_t n = s->points.size();
    for (size_t i = 0; i < n; ++i) {
      Vector2 p = (s->points[i] - centre) / side;  // larger side 1, centred
      float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
      p += Vector2{std::sin(freq * 6.2831853f * t + phase), std::cos(freq * 5.3f * t + phase)} *
           style.wobble;
      p = {p.x * style.aspect, p.y / style.aspect};
      p = {p.x * c - p.y * sn, p.x * sn + p.y * c};
      shaped.push_back(p * style.size + style.shift);
    }
    out.push_back(std::move(shaped));
  }
  return out;
}

// The strokes the draw input hands to Glyph::CreateGlyph for the glyph drawn in `style`.
inline std::vector<StrokePtr> Draw(const Glyph& glyph, const DrawingStyle& style, std::mt19937& rng,
                                   float sampleDistance = 0.05f) {
  std::normal_distribution<float> noise(0, 1);
  std::vector<StrokePtr> out;
  for (const std::vector<Vector2>& shaped : Shape(glyph, style, rng)) {
    std::vector<Vector2> pointer = PointerPath(shaped, style.pointerStep);
    for (Vector2& p : pointer) p += Vector2{noise(rng), noise(rng)} * (style.shake * style.size);
    out.push_back(std::make_shared<Stroke>(InputStroke(pointer, sampleDistance)));
  }
  return out;
}

}  // namespace content_test
