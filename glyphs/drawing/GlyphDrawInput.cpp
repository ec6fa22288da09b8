/*
 * Samples pointer drags into `stroke`, moves each finished one to `strokeList`, and turns that
 * list into a single glyph which method_ compares with the target set. The setters keep method_ in
 * step with the settings: some update or rebuild the object at once, others drop it and the next
 * cast builds it again. castedGlyph outlives the strokes, so the same drawing can be judged again
 * under other settings.
 */
#include "glyphs/drawing/GlyphDrawInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "glyphs/LegendreMatchingMethod.h"
#include "glyphs/LegendreSobolevSeries.h"
#include "glyphs/SqrDTWMatchingMemoryCostMethod.h"
#include "glyphs/SqrDistanceDTWMatchingMethod.h"
#include "glyphs/SqrDistanceMatchingMethod.h"
#include "glyphs/SqrMemoryMatchingMethod.h"
#include "glyphs/StrokeToStrokeMatchingMethod.h"

namespace Orvane::GlyphRecognition {

using engine::Vector2;

namespace {
constexpr int kLegendreDegree = 12;
// The methods' own thresholds, for the point-wise methods and the Legendre ones.
constexpr float kPointThreshold = StrokeToStrokeMatchingMethod::defaultThreshold;
constexpr float kLegendreThreshold = LegendreMatchingMethod::defaultThreshold;

bool IsPrimary(const engine::PointerEventData& e) {
  return e.button == engine::PointerEventData::InputButton::Left;
}
}  // namespace

GlyphDrawInput::~GlyphDrawInput() = default;

// The object is built from alpha, sf, generator and the threshold fields as they stand now, so set
// those first. When no case builds one, m stays null and the previous object is still dropped.
void GlyphDrawInput::SetMethod(Matching_Method value) {
  std::unique_ptr<MatchingMethod> m;
  switch (value) {
    case Matching_Method::SqrDistanceDTWMatchingMethod:
      m = std::make_unique<SqrDistanceDTWMatchingMethod>(kPointThreshold);
      break;
    case Matching_Method::SqrDTWMatchingMemoryCostMethod:
      m = std::make_unique<SqrDTWMatchingMemoryCostMethod>(alpha, kPointThreshold);
      break;
    case Matching_Method::SqrDistanceMatchingMethod:
      m = std::make_unique<SqrDistanceMatchingMethod>(kPointThreshold);
      break;
    case Matching_Method::SqrMemoryMatchingMethod:
      m = std::make_unique<SqrMemoryMatchingMethod>(alpha, kPointThreshold);
      break;
    case Matching_Method::LegendreMatchingMethod:
      if (generator == Series_Generator::LegendreSeries)
        m = std::make_unique<LegendreMatchingMethod>(
            std::make_shared<LegendreSeries>(kLegendreDegree), kLegendreThreshold);
      else if (generator == Series_Generator::LegendreSobolevSeries)
        m = std::make_unique<LegendreMatchingMethod>(
            std::make_shared<LegendreSobolevSeries>(kLegendreDegree, sf), kLegendreThreshold);
      break;
    default:
      break;
  }
  // The override replaces the default threshold passed to the constructor.
  if (m && overrideThreshold) m->threshold = threshold;
  method_ = std::move(m);
  matchingMethod = value;
}

float GlyphDrawInput::Threshold() const {
  if (overrideThreshold) return threshold;
  if (method_) return method_->threshold;
  // There may be no object, for instance after SetAlpha dropped it; the answer is then the default
  // that the next build would use.
  switch (matchingMethod) {
    case Matching_Method::SqrDistanceDTWMatchingMethod:
    case Matching_Method::SqrDTWMatchingMemoryCostMethod:
    case Matching_Method::SqrDistanceMatchingMethod:
    case Matching_Method::SqrMemoryMatchingMethod:
      return kPointThreshold;
    case Matching_Method::LegendreMatchingMethod:
      return kLegendreThreshold;
    default:
      return threshold;
  }
}

void GlyphDrawInput::SetThreshold(float value) {
  if (!overrideThreshold) return;
  // std::fmax keeps 0 for a NaN value, so a bad setting never makes every match invalid silently.
  threshold = std::fmax(value, 0.0f);
  // A live object is updated in place; a missing one picks the value up in SetMethod.
  if (method_) method_->threshold = threshold;
}

// A selected Legendre method is rebuilt at once, since its series is fixed at construction; for
// other methods the value just waits for a later SetMethod.
void GlyphDrawInput::SetSeriesGenerator(Series_Generator value) {
  generator = value;
  if (matchingMethod == Matching_Method::LegendreMatchingMethod)
    SetMethod(Matching_Method::LegendreMatchingMethod);
}

void GlyphDrawInput::SetAlpha(float value) {
  // NaN becomes 0 before the clamp, whose comparisons cannot order it. 1.7 ends as 1 and -0.2 as
  // 0.
  alpha = std::clamp(std::isnan(value) ? 0.0f : value, 0.0f, 1.0f);
  if (matchingMethod == Matching_Method::SqrDTWMatchingMemoryCostMethod ||
      matchingMethod == Matching_Method::SqrMemoryMatchingMethod)
    method_.reset();
}

void GlyphDrawInput::SetSobolevFactor(float value) {
  sf = std::fmax(value, 0.0f);
  if (matchingMethod == Matching_Method::LegendreMatchingMethod &&
      generator == Series_Generator::LegendreSobolevSeries)
    method_.reset();
}

bool GlyphDrawInput::Cast() {
  if (!strokeList || strokeList->empty()) return false;
  GlyphPtr glyph = Glyph::CreateGlyph(*strokeList, sampleDistance);
  glyph->name = "NewGlyph [" + gameObject()->name + "]";
  Cast(glyph);
  // Cleared only after the cast, and also when there was no method or set to judge it, so the next
  // drawing starts empty.
  strokeList->clear();
  return true;
}

bool GlyphDrawInput::Cast(GlyphPtr glyph) {
  castedGlyph = glyph;
  if (!glyph) return false;
  // Builds the object if a setter dropped it or the cast comes before Start.
  if (!method_) SetMethod(matchingMethod);
  if (!method_) return true;
  GlyphSet* set = targetGlyphSet.get();
  if (!set) return true;
  GlyphMatchPtr match;
  int index = method_->MultiMatch(glyph, set->Glyphs(), match);
  // Stored before the events so that listeners can read it. An index of -1 clears it, yet both
  // events are still raised, so listeners hear of a failed cast too.
  currentMatch = index == -1 ? nullptr : match;
  if (!OnGlyphCastEvent.empty()) OnGlyphCastEvent.Invoke(index, match);
  OnGlyphCast.Invoke(index, match);
  return true;
}

// New strokes win: castedGlyph is judged again only when there were none to cast.
void GlyphDrawInput::PerformCast(bool recast) {
  if (!Cast() && recast && castedGlyph) Cast(castedGlyph);
}

void GlyphDrawInput::ClearInput() {
  stroke.reset();
  if (strokeList) strokeList->clear();
}

// Scene values go straight into the fields without passing the setters, so the object is first
// built here.
void GlyphDrawInput::Start() { SetMethod(matchingMethod); }

void GlyphDrawInput::Update() {
  // The button may come up anywhere on the screen; without finished strokes Cast does nothing.
  if (engine::Input::GetMouseButtonUp(0) && !stroke) Cast();
  if (engine::Debug::gizmosEnabled()) DrawDebug();
}

bool GlyphDrawInput::RectEventPoint(Vector2 screenPosition, const engine::Camera* camera,
                                    Vector2& point) const {
  auto* rt = GetComponent<engine::RectTransform>();
  if (!rt) return false;
  Vector2 local;
  engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPosition, camera,
                                                                   local);
  engine::Rect r = rt->rect();
  // Measuring from the centre makes the result independent of where the rectangle lies around its
  // local origin.
  local -= r.center();
  // With a width of 200 and a size of 0.8, a point 80 right of the centre gives 80 / 160 = 0.5.
  point = {local.x / (r.width * normalizedGlyphSize), local.y / (r.height * normalizedGlyphSize)};
  // The test covers the whole panel, not just the drawing area, so at a size of 0.8 coordinates up
  // to 0.625 are accepted.
  return engine::RectTransformUtility::RectangleContainsScreenPoint(rt, screenPosition, camera);
}

void GlyphDrawInput::OnBeginDrag(engine::PointerEventData& e) {
  if (!IsPrimary(e)) return;
  stroke.emplace();
  Vector2 p;
  // The press position is used, not the current one, so the line starts where the button went
  // down.
  if (RectEventPoint(e.pressPosition, e.pressEventCamera.get(), p)) {
    prevPos = p;
    stroke->push_back(p);
  }
}

void GlyphDrawInput::AddPoint(Vector2 p) {
  // Such a small distance turns sampling off and keeps each point; it also keeps a zero step,
  // which would never end, out of the loop below.
  if (sampleDistance < 0.001f) {
    stroke->push_back(p);
    return;
  }
  Vector2 delta = p - prevPos;
  float length = delta.magnitude();
  // Without movement the length is 0, and dividing by it would give NaN.
  Vector2 u = length == 0 ? delta : delta / length;
  // Places points at even steps along the line to p. With a distance of 0.05 and p 0.12 away,
  // points land at 0.05 and 0.10; the remaining 0.02 is not lost, because the next call measures
  // from prevPos again.
  while (length > sampleDistance) {
    Vector2 q = prevPos + u * sampleDistance;
    stroke->push_back(q);
    prevPos = q;
    length -= sampleDistance;
  }
}

void GlyphDrawInput::OnDrag(engine::PointerEventData& e) {
  if (!IsPrimary(e) || !stroke) return;
  Vector2 p;
  // Positions outside the panel are skipped without ending the stroke, so a drag may leave and
  // come back.
  if (!RectEventPoint(e.position, e.pressEventCamera.get(), p)) return;
  AddPoint(p);
  if (!OnPointDraw.empty()) {
    // The pointer is usually less than one step past the last sample, so a copy ending at p lets
    // the shown line reach it. The vector is local: listeners must not keep the pointer after the
    // call.
    std::vector<Vector2> points(*stroke);
    points.push_back(p);
    OnPointDraw.Invoke(&points);
  }
}

void GlyphDrawInput::OnEndDrag(engine::PointerEventData& e) {
  if (!IsPrimary(e) || !stroke) return;
  // Counted before the release position is added: at a distance of 0.05, a drag of 0.04 holds just
  // its start point and is dropped. Null tells listeners to remove the live stroke.
  if (stroke->size() < 2) {
    stroke.reset();
    if (!OnPointDraw.empty()) OnPointDraw.Invoke(nullptr);
    return;
  }
  Vector2 p;
  // Added whatever its spacing, or the remainder shorter than one step would be cut off.
  if (RectEventPoint(e.position, e.pressEventCamera.get(), p)) stroke->push_back(p);
  if (!strokeList) strokeList.emplace();
  strokeList->push_back(std::make_shared<Stroke>(*stroke));
  // Must be reset by the time Update runs, which casts only when no stroke is in progress.
  stroke.reset();
  if (!OnStrokeDraw.empty()) {
    // Listeners get a copy of the list, so one that clears strokeList does not disturb the call;
    // the strokes themselves are shared.
    std::vector<StrokePtr> strokes(*strokeList);
    OnStrokeDraw.Invoke(strokes);
  }
}

void GlyphDrawInput::OnPointerExit(engine::PointerEventData& e) {
  if (!IsPrimary(e) || stroke) return;
  Cast();
}

void GlyphDrawInput::DrawDebug() const {
  auto* rt = GetComponent<engine::RectTransform>();
  if (!rt) return;
  engine::Rect r = rt->rect();
  Vector2 c = r.center();
  // Reverses the scaling of RectEventPoint: with a width of 200 and a size of 0.8, x = 0.5 is
  // drawn 80 from the centre.
  Vector2 s = r.size() * normalizedGlyphSize;
  engine::Transform* t = transform();
  auto line = [&](Vector2 a, Vector2 b, engine::Color color) {
    engine::Debug::DrawLine(t->TransformPoint(c + Vector2::Scale(s, a)),
                            t->TransformPoint(c + Vector2::Scale(s, b)), color);
  };
  auto polyline = [&](const std::vector<Vector2>& pts, engine::Color color) {
    for (size_t i = 1; i < pts.size(); ++i) line(pts[i - 1], pts[i], color);
  };
  auto glyph = [&](const Glyph* g, engine::Color color) {
    if (!g) return;
    for (const StrokePtr& st : g->strokes)
      if (st) polyline(st->points, color);
  };
  glyph(castedGlyph.get(), engine::Color::red());
  if (strokeList)
    for (const StrokePtr& st : *strokeList) polyline(st->points, engine::Color::yellow());
  if (stroke) polyline(*stroke, engine::Color::yellow());
  if (currentMatch) glyph(currentMatch->target.get(), engine::Color::blue());
  engine::Color grey{0.8f, 0.8f, 0.8f, 1};
  // The first corner is repeated to close the square.
  polyline({{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}}, grey);
}

}  // namespace Orvane::GlyphRecognition
