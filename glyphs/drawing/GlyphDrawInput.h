#pragma once
// GlyphDrawInput: turns primary-button drags on the drawing panel (a UI rectangle) into strokes,
// and casts the finished drawing: the strokes become one normalised, resampled glyph, the
// selected matching method picks the cheapest glyph of targetGlyphSet, and the result goes out
// through the static OnGlyphCastEvent first, then the instance OnGlyphCast. The threshold is not
// applied here; receivers judge match->Valid().
//
// Drawing units: the panel's centre is 0 and normalizedGlyphSize of its width (resp. height) is 1,
// so with 0.8 the middle 80 % of the panel spans [-0.5, 0.5] on each axis.
//
// A drawing is cast when the pointer is released, or leaves the panel, with no stroke in progress.
// The UI event system delivers drag events before Update, so a release ends the stroke first.
// Depends on engine/core, engine/ui (event system, RectTransform), glyphs (matching methods).
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventHandlers.h"
#include "glyphs/Glyph.h"
#include "glyphs/GlyphMatch.h"
#include "glyphs/GlyphSet.h"
#include "glyphs/MatchingMethod.h"
#include "glyphs/Stroke.h"
#include "glyphs/StrokeToStrokeMatchingMethod.h"

namespace engine {
class RectTransform;
}

namespace Orvane::GlyphRecognition {

class GlyphDrawInput : public engine::Behaviour,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler,
                       public engine::IPointerExitHandler {
 public:
  enum class Matching_Method : int {
    None = -1,
    SqrDistanceDTWMatchingMethod = 0,
    SqrDTWMatchingMemoryCostMethod = 1,
    SqrDistanceMatchingMethod = 2,
    SqrMemoryMatchingMethod = 3,
    LegendreMatchingMethod = 4,
  };
  enum class Series_Generator : int { None = -1, LegendreSeries = 0, LegendreSobolevSeries = 1 };

  using GlyphCastDelegate = engine::Event<int, GlyphMatchPtr>;
  using GlyphCastEvent = engine::Event<int, GlyphMatchPtr>;
  // Finished strokes of the drawing, in drawing order.
  using StrokeDraw = engine::Event<const std::vector<StrokePtr>&>;
  // The stroke in progress followed by the live pointer position; null when a stroke was dropped.
  using PointDraw = engine::Event<const std::vector<engine::Vector2>*>;

  // Points of the stroke in progress (drawing units); present exactly while a stroke is drawn.
  std::optional<std::vector<engine::Vector2>> stroke;
  // Finished strokes of the current drawing; created on first use.
  std::optional<std::vector<StrokePtr>> strokeList;
  GlyphPtr castedGlyph;        // the glyph of the last cast
  GlyphMatchPtr currentMatch;  // the best match of the last cast; none when it found no target

  engine::Ref<GlyphSet> targetGlyphSet;  // (scene)
  float normalizedGlyphSize = 0.8f;      // share of the panel per drawing unit (scene)
  float sampleDistance = 0.05f;          // drawing units between drawn points; resampling distance
  bool overrideThreshold = false;        // (scene)
  float threshold = StrokeToStrokeMatchingMethod::defaultThreshold;  // the overriding one (scene)
  Matching_Method matchingMethod = Matching_Method::None;            // (scene)
  Series_Generator generator = Series_Generator::None;               // Legendre series kind (scene)
  float alpha = 0.5f;  // memory factor, kept in [0, 1] (scene)
  float sf = 1;        // Sobolev factor, kept >= 0 (scene)

  GlyphCastEvent OnGlyphCast;  // per instance, raised second (wired in the scene)
  static inline GlyphCastDelegate OnGlyphCastEvent;  // game-wide, raised first
  StrokeDraw OnStrokeDraw;
  PointDraw OnPointDraw;

  engine::Vector2 prevPos;  // the last sampled point of the stroke in progress

  ~GlyphDrawInput() override;

  // The method object in use; none until built.
  MatchingMethod* method() const { return method_.get(); }

  Matching_Method Method() const { return matchingMethod; }
  // Builds the method object for `value` (none for None, an unknown value, or the Legendre
  // method without a generator) and stores `value`.
  void SetMethod(Matching_Method value);
  // The threshold in force: the override, else the method object's, else the kind's default.
  float Threshold() const;
  // Only while overrideThreshold: stores max(value, 0) here and in the method object.
  void SetThreshold(float value);
  Series_Generator SeriesGenerator() const { return generator; }
  void SetSeriesGenerator(Series_Generator value);
  float Alpha() const { return alpha; }
  // Clamped to [0, 1]; drops a memory method's object so the next cast rebuilds it.
  void SetAlpha(float value);
  float SobolevFactor() const { return sf; }
  // max(value, 0); drops a Legendre-Sobolev method's object so the next cast rebuilds it.
  void SetSobolevFactor(float value);

  // Casts the finished strokes as one glyph; false when there are none.
  bool Cast();
  // Matches `glyph` against the set and raises the events; false only for a missing glyph.
  // Without a method object or a target set nothing is raised (and true is returned).
  bool Cast(GlyphPtr glyph);
  // Cast(); if that found nothing to cast and `recast`, judges castedGlyph again (after the
  // method or threshold changed). For UI buttons.
  void PerformCast(bool recast);
  // Drops the stroke in progress and the finished strokes; no event.
  void ClearInput();

  void Start() override;
  void Update() override;

  // UI event handlers (primary button only).
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

  template <class Archive> void Reflect(Archive& a) {
    a("targetGlyphSet", targetGlyphSet);
    a("normalizedGlyphSize", normalizedGlyphSize);
    a("sampleDistance", sampleDistance);
    a("overrideThreshold", overrideThreshold);
    a("threshold", threshold);
    a("matchingMethod", matchingMethod);
    a("generator", generator);
    a("alpha", alpha);
    a("sf", sf);
    a("OnGlyphCast", OnGlyphCast);
  }

 private:
  // Maps a screen position to drawing units; returns whether the panel contains it. The point
  // is produced either way.
  bool RectEventPoint(engine::Vector2 screenPosition, const engine::Camera* camera,
                      engine::Vector2& point) const;
  void AddPoint(engine::Vector2 p);
  // Editor view: the casted glyph (red), the drawing (yellow), the match's target (blue) and the
  // drawing area (grey), drawn over the panel.
  void DrawDebug() const;

  std::unique_ptr<MatchingMethod> method_;
};

}  // namespace Orvane::GlyphRecognition
