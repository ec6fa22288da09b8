/*
 * Mirrors the draw input's events onto separate graphics for the live stroke, the finished
 * strokes, the morph and the cast drawing, clearing those that a new state replaces.
 */
#include "glyphs/drawing/GlyphDrawer.h"

namespace Orvane::GlyphRecognition {

void GlyphDrawer::Start() { Follow(*this); }

void GlyphDrawer::OnEnable() {
  // Start makes the first subscription; only later enables renew it here.
  if (started()) Follow(*this);
}

void GlyphDrawer::OnPointDraw(const std::vector<engine::Vector2>* points) {
  Clear(castedGlyphGraphic);
  if (!points)
    Clear(currentStrokeGraphic);
  else
    Set(currentStrokeGraphic, std::vector<StrokePtr>{std::make_shared<Stroke>(*points)});
}

void GlyphDrawer::OnStrokeDraw(const std::vector<StrokePtr>& strokes) {
  Clear(currentStrokeGraphic);
  if (strokes.empty())
    Clear(currentGlyphGraphic);
  else
    Set(currentGlyphGraphic, strokes);
}

void GlyphDrawer::OnGlyphCast(int, GlyphMatchPtr match) {
  if (match && HasTargets()) {
    StartCoroutine(Morph(match));
  } else {
    Clear(targetGlyphGraphic);
    Clear(castedGlyphGraphic);
  }
  Clear(currentGlyphGraphic);
}

engine::Coroutine GlyphDrawer::Morph(GlyphMatchPtr match) {
  Clear(castedGlyphGraphic);
  std::vector<StrokePtr> strokes;
  // About 25 steps of 0.04, each followed by an equal wait, so the morph takes roughly a second.
  for (float t = 0; t < 1; t += step) {
    match->SetLerpStrokes(t, strokes);
    Set(targetGlyphGraphic, strokes);
    co_await engine::WaitForSeconds{step};
  }
  if (match->target) Set(targetGlyphGraphic, *match->target);
  // The player may have begun a new drawing during the waits; the old one then stays hidden.
  if (IsClear(currentStrokeGraphic) && IsClear(currentGlyphGraphic) && match->source)
    Set(castedGlyphGraphic, *match->source);
}

}  // namespace Orvane::GlyphRecognition
