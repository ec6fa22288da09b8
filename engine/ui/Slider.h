#pragma once
// A value between minValue and maxValue (0..1 by default), shown by stretching the fill
// rectangle from the left (or bottom) and placing the handle; dragged with the pointer when
// interactable. onValueChanged fires when the value changes, from code or from the pointer.
// Depends on engine/ui (Selectable, RectTransform).
#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamped (and rounded with wholeNumbers); fires onValueChanged when it changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0..1 position of the value between minValue and maxValue.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  void SetRange(float minValue, float maxValue);
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;

  RectTransform* fillRect() const { return fillRect_.get(); }
  void SetFillRect(RectTransform* r);
  RectTransform* handleRect() const { return handleRect_.get(); }
  void SetHandleRect(RectTransform* r);

  void OnEnable() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

  template <class Archive> void Reflect(Archive& a) {
    Selectable::Reflect(a);
    a("fillRect", fillRect_);
    a("handleRect", handleRect_);
    a("direction", direction);
    a("minValue", minValue_);
    a("maxValue", maxValue_);
    a("wholeNumbers", wholeNumbers);
    a("value", value_);
    a("onValueChanged", onValueChanged);
  }
  void OnAfterDeserialize() { UpdateVisuals(); }

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  bool horizontal() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  }
  bool reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  }

  Ref<RectTransform> fillRect_, handleRect_;
  float minValue_ = 0, maxValue_ = 1, value_ = 0;
};

}  // namespace engine
