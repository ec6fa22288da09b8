/*
 * Keeps a number within a range and shows it through the anchors of a fill and a handle. Pointer
 * input becomes a fraction of the area, then a value, and passes through Set, which clamps it,
 * moves the visuals and reports a change. Because only anchors are written, the visuals keep their
 * proportions when the parent is resized.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

float Slider::Clamp(float v) const {
  // The range may run backwards, such as 10 to 0, but std::clamp needs its low bound first.
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  v = Clamp(v);
  // The visuals are refreshed even for an equal value, since the range may have changed: 5 sits at
  // 0.5 in 0..10 but at 0.25 in 0..20.
  if (v == value_) {
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  if (minValue_ == maxValue_) return 0.0f;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetRange(float minValue, float maxValue) {
  minValue_ = minValue;
  maxValue_ = maxValue;
  Set(value_, true);
}

void Slider::SetFillRect(RectTransform* r) {
  fillRect_ = r;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
  handleRect_ = r;
  UpdateVisuals();
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  int axis = horizontal() ? 0 : 1;
  if (RectTransform* fill = fillRect_.get()) {
    Vector2 mn = fill->anchorMin(), mx = fill->anchorMax();
    if (reversed()) {
      mn[axis] = 1.0f - t;
      mx[axis] = 1.0f;
    } else {
      mn[axis] = 0.0f;
      mx[axis] = t;
    }
    fill->SetAnchors(mn, mx);
  }
  if (RectTransform* handle = handleRect_.get()) {
    Vector2 mn = handle->anchorMin(), mx = handle->anchorMax();
    // Both anchors meet at one point on the axis, so the handle keeps its own size there; at t =
    // 0.25 a reversed slider puts it at 0.75.
    mn[axis] = mx[axis] = reversed() ? 1.0f - t : t;
    handle->SetAnchors(mn, mx);
  }
}

void Slider::UpdateDrag(const PointerEventData& e) {
  // The area the fill (or the handle) moves in: its parent, else the slider itself.
  RectTransform* area = nullptr;
  // The fill itself can't be the measure, because UpdateVisuals resizes it as the value changes.
  if (RectTransform* fill = fillRect_.get()) area = fill->parentRect();
  if (!area)
    if (RectTransform* handle = handleRect_.get()) area = handle->parentRect();
  if (!area) area = GetComponent<RectTransform>();
  if (!area) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position,
                                                                e.pressEventCamera.get(), local))
    return;
  Rect r = area->rect();
  int axis = horizontal() ? 0 : 1;
  float size = axis == 0 ? r.width : r.height;
  if (size <= 0.0f) return;
  // An area 200 wide with a centred pivot starts at -100, so a local x of 50 gives 0.75. Points
  // beyond the edges are clamped in SetNormalizedValue.
  float t = (local[axis] - (axis == 0 ? r.x : r.y)) / size;
  SetNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
  // Checked on each drag event, so a slider switched off in mid-drag stops following the pointer.
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

}  // namespace engine
