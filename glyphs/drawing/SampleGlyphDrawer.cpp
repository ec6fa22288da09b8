/*
 * Shows a drawing while it is made, then either morphs it into the recognised glyph or fades it
 * out. Points go to the current stroke graphic and finished strokes to the current glyph graphic,
 * while drawingBounds remembers where the finished strokes lie so that the morph can start there.
 * Morph and Fade run as routines, so new points or strokes can arrive while they wait.
 */
#include "glyphs/drawing/SampleGlyphDrawer.h"

#include <algorithm>

namespace Orvane::GlyphRecognition {

using engine::Vector2;

SampleGlyphDrawer::~SampleGlyphDrawer() = default;

void SampleGlyphDrawer::OnEnable() {
  // The first enabling can come before Start, which calls Follow itself, so only enablings after
  // that are handled here.
  if (started()) GlyphDrawer::Follow(*this);
}

void SampleGlyphDrawer::Start() {
  GlyphDrawer::Follow(*this);
  // Private copies: the fades below must not repaint other users of the shared materials.
  if (engine::Material* m = drawMaterial.get()) {
    drawCopy_ = std::make_unique<engine::Material>(*m);
    drawMaterial = drawCopy_.get();
  }
  if (engine::Material* m = morphMaterial.get()) {
    morphCopy_ = std::make_unique<engine::Material>(*m);
    morphMaterial = morphCopy_.get();
  }
  if (StrokeGraphic* g = targetGlyphGraphic.get()) g->SetMaterial(morphMaterial.get());
  if (StrokeGraphic* g = currentGlyphGraphic.get()) g->SetMaterial(drawMaterial.get());
  if (StrokeGraphic* g = currentStrokeGraphic.get()) g->SetMaterial(drawMaterial.get());
}

void SampleGlyphDrawer::OnPointDraw(const std::vector<Vector2>* points) {
  if (!points)
    GlyphDrawer::Clear(currentStrokeGraphic);
  else
    GlyphDrawer::Set(currentStrokeGraphic,
                     std::vector<StrokePtr>{std::make_shared<Stroke>(*points)});
}

void SampleGlyphDrawer::OnStrokeDraw(const std::vector<StrokePtr>& strokes) {
  bool first = true;
  Vector2 lo, hi;
  for (const StrokePtr& s : strokes) {
    if (!s) continue;
    engine::Rect b = s->Bounds();
    lo = first ? b.min() : Vector2::Min(lo, b.min());
    hi = first ? b.max() : Vector2::Max(hi, b.max());
    first = false;
  }
  // With no stroke to measure the old bounds stay, so a morph still has a place and size to start
  // from.
  if (!first) drawingBounds = engine::Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
  GlyphDrawer::Clear(currentStrokeGraphic);
  if (strokes.empty())
    GlyphDrawer::Clear(currentGlyphGraphic);
  else
    GlyphDrawer::Set(currentGlyphGraphic, strokes);
}

void SampleGlyphDrawer::OnGlyphCast(int, GlyphMatchPtr match) {
  // The cost must be strictly below the threshold: no match, an equal cost or one that is not a
  // number goes to the red fade.
  if (match && match->cost < match->threshold && GlyphDrawer::HasTargets()) {
    StartCoroutine(Morph(match));
    GlyphDrawer::Clear(currentGlyphGraphic);
  } else {
    GlyphDrawer::Clear(targetGlyphGraphic);
    StartCoroutine(Fade(currentGlyphGraphic, engine::Color::red()));
  }
}

engine::Coroutine SampleGlyphDrawer::Morph(GlyphMatchPtr match) {
  std::vector<StrokePtr> strokes;
  for (float tau = 0;; tau += step) {
    if (tau >= morphDuration) {
      if (match->target) GlyphDrawer::Set(targetGlyphGraphic, *match->target);
      StartCoroutine(Fade(targetGlyphGraphic, engine::Color::white()));
      co_return;
    }
    float b = morph.Evaluate(tau / morphDuration);
    match->SetLerpStrokes(b, strokes);
    b = std::clamp(b, 0.0f, 1.0f);
    // At b = 0 the strokes (in the glyphs' normalised units) sit where and as large as the
    // drawing was drawn; at b = 1 at the origin, at size 1.
    float size = std::max(drawingBounds.height, drawingBounds.width);
    // A drawing whose longer side is 0.4 gives s = 0.4 + 0.5 * 0.6 = 0.7 at b = 0.5.
    float s = size + b * (1 - size);
    Vector2 c = drawingBounds.center();
    Vector2 offset = c + b * (Vector2{} - c);
    for (const StrokePtr& stroke : strokes) {
      stroke->Scale({s, s});
      stroke->Translate(offset);
    }
    GlyphDrawer::Set(targetGlyphGraphic, strokes);
    co_await engine::WaitForSeconds{step};
  }
}

engine::Coroutine SampleGlyphDrawer::Fade(engine::Ref<StrokeGraphic> g, engine::Color color) {
  color.a = 0;
  if (StrokeGraphic* graphic = g.get())
    graphic->CrossFadeColor(color, fadeOutDuration, true, false);
  // The wait outlasts the cross-fade by half, 0.75 s for a fade of 0.5 s. The graphic is looked up
  // again afterwards because it may be gone by then.
  co_await engine::WaitForSeconds{fadeOutDuration * 1.5f};
  if (StrokeGraphic* graphic = g.get()) {
    graphic->ClearStrokes();
    graphic->SetCanvasRendererColor(engine::Color::white());
  }
}

}  // namespace Orvane::GlyphRecognition
