#pragma once
// GlyphDrawer: follows a draw input. Shows the stroke in progress and the finished strokes while
// the player draws; after a cast that hit something, morphs the drawn strokes into the recognised
// glyph along the match's point pairing, then keeps the drawing on a graphic of its own.
//
// Whether the last cast hit any ball is the ball chain's to say; this library does not see the
// game, so the game sets hasTargetsSource. The draw input raises its static cast event (whose
// listeners decide the targets) before the instance event the drawers listen to, so the flag
// read here belongs to the same cast.
// Depends on engine/core (routines), glyphs (GlyphDrawInput, StrokeGraphic, GlyphMatch).
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/math/Vector2.h"
#include "glyphs/GlyphMatch.h"
#include "glyphs/drawing/GlyphDrawInput.h"
#include "glyphs/drawing/StrokeGraphic.h"

namespace Orvane::GlyphRecognition {

class GlyphDrawer : public engine::Behaviour {
 public:
  // Whether the last recognised glyph targeted at least one ball. Unset (no ball chain, e.g. the
  // glyph sandbox) reads as true; a game source must also answer true when no ball chain exists.
  static inline std::function<bool()> hasTargetsSource;
  static bool HasTargets() { return !hasTargetsSource || hasTargetsSource(); }

  engine::Ref<GlyphDrawInput> glyphInput;           // (scene)
  engine::Ref<StrokeGraphic> targetGlyphGraphic;    // the morph, then the recognised glyph (scene)
  engine::Ref<StrokeGraphic> castedGlyphGraphic;    // the last cast drawing, after a morph (scene)
  engine::Ref<StrokeGraphic> currentGlyphGraphic;   // the finished strokes of the drawing (scene)
  engine::Ref<StrokeGraphic> currentStrokeGraphic;  // the stroke in progress (scene)
  static constexpr float step = 0.04f;              // morph time step and wait, seconds

  void OnEnable() override;
  void Start() override;

  void OnGlyphCast(int index, GlyphMatchPtr match);
  void OnStrokeDraw(const std::vector<StrokePtr>& strokes);
  void OnPointDraw(const std::vector<engine::Vector2>* points);

  template <class Archive> void Reflect(Archive& a) {
    a("glyphInput", glyphInput);
    a("targetGlyphGraphic", targetGlyphGraphic);
    a("castedGlyphGraphic", castedGlyphGraphic);
    a("currentGlyphGraphic", currentGlyphGraphic);
    a("currentStrokeGraphic", currentStrokeGraphic);
  }

  // Subscribes a drawer's three handlers to its glyphInput: from start-up, and again on every
  // later enable. Disabling or destroying the drawer ends it, so a draw input that outlives its
  // drawer never calls into it. A drawer started twice must not draw each stroke twice.
  template <class Drawer> static void Follow(Drawer& drawer) {
    GlyphDrawInput* input = drawer.glyphInput.get();
    if (!input) return;
    drawer.Subscribe(input->OnGlyphCast, &Drawer::OnGlyphCast);
    if (!(input->OnStrokeDraw.Count() == 1 && input->OnStrokeDraw.Contains(&drawer)))
      drawer.Subscribe(input->OnStrokeDraw, &Drawer::OnStrokeDraw);
    if (!(input->OnPointDraw.Count() == 1 && input->OnPointDraw.Contains(&drawer)))
      drawer.Subscribe(input->OnPointDraw, &Drawer::OnPointDraw);
  }

  // Guarded access to a graphic that may be missing.
  static void Set(StrokeGraphic* g, const Glyph& glyph) {
    if (g) g->SetStrokes(glyph);
  }
  static void Set(StrokeGraphic* g, std::vector<StrokePtr> strokes) {
    if (g) g->SetStrokes(std::move(strokes));
  }
  static void Clear(StrokeGraphic* g) {
    if (g) g->ClearStrokes();
  }
  static bool IsClear(const StrokeGraphic* g) { return !g || g->IsClear(); }

 private:
  engine::Coroutine Morph(GlyphMatchPtr match);
};

}  // namespace Orvane::GlyphRecognition
