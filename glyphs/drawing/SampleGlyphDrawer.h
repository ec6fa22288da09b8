#pragma once
// SampleGlyphDrawer: like GlyphDrawer, with a shaped morph that also carries the strokes from
// where and how large the drawing was drawn to the glyph's normalised place and size, and a red
// fade for a drawing that was not accepted. The recognised glyph fades back to white.
// Depends on engine/core (routines), engine/render (Material), glyphs (GlyphDrawer helpers,
// AnimationCurve).
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Material.h"
#include "glyphs/drawing/GlyphDrawInput.h"
#include "glyphs/drawing/GlyphDrawer.h"
#include "glyphs/drawing/StrokeGraphic.h"

namespace Orvane::GlyphRecognition {

class SampleGlyphDrawer : public engine::Behaviour {
 public:
  engine::Ref<GlyphDrawInput> glyphInput;           // (scene)
  engine::Ref<StrokeGraphic> targetGlyphGraphic;    // the morph, then the recognised glyph (scene)
  engine::Ref<StrokeGraphic> currentGlyphGraphic;   // the finished strokes of the drawing (scene)
  engine::Ref<StrokeGraphic> currentStrokeGraphic;  // the stroke in progress (scene)
  engine::Ref<engine::Material>
      drawMaterial;  // of the two drawing graphics; a private copy once started
  engine::Ref<engine::Material>
      morphMaterial;  // of the target graphic; a private copy once started
  // Normalised morph time to morph progress (scene); any monotone curve from 0 to 1 will do.
  engine::AnimationCurve morph = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float morphDuration = 1;              // seconds
  float fadeOutDuration = 0.5f;         // seconds, real time
  static constexpr float step = 0.05f;  // morph time step and wait, seconds
  engine::Rect drawingBounds;           // of the finished strokes, drawing units

  ~SampleGlyphDrawer() override;

  void OnEnable() override;
  void Start() override;

  void OnGlyphCast(int index, GlyphMatchPtr match);
  void OnStrokeDraw(const std::vector<StrokePtr>& strokes);
  void OnPointDraw(const std::vector<engine::Vector2>* points);

  template <class Archive> void Reflect(Archive& a) {
    a("glyphInput", glyphInput);
    a("targetGlyphGraphic", targetGlyphGraphic);
    a("currentGlyphGraphic", currentGlyphGraphic);
    a("currentStrokeGraphic", currentStrokeGraphic);
    a("drawMaterial", drawMaterial);
    a("morphMaterial", morphMaterial);
    a("morph", morph);
    a("morphDuration", morphDuration);
    a("fadeOutDuration", fadeOutDuration);
  }

 private:
  engine::Coroutine Morph(GlyphMatchPtr match);
  // Cross-fades g's rendered colour toward `color` (alpha left as it is), then clears g and
  // makes its rendered colour opaque white again.
  engine::Coroutine Fade(engine::Ref<StrokeGraphic> g, engine::Color color);

  std::unique_ptr<engine::Material> drawCopy_, morphCopy_;
};

}  // namespace Orvane::GlyphRecognition
