/*
 * Keeps a chosen index in step with its caption and builds the option list as temporary objects
 * under the root canvas. A click leads to Show, which creates a blocker and one button per option;
 * an item's button calls Choose, which sets the value and then hides the list, while the blocker's
 * button only hides it. The list_ and blocker_ references are the open state, so Hide must clear
 * both before Show can build again.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Dropdown::Set(int v, bool notify) {
  // With no options the index rests at 0; with three options, 7 becomes 2 and -1 becomes 0.
  v = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  bool changed = v != value_;
  value_ = v;
  // The caption is refreshed before listeners run, and even when the index stays the same, since
  // the option's text may have changed.
  RefreshShownValue();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options.push_back({t});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  // Resets the index directly, so listeners are not told.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  Text* caption = captionText.get();
  if (!caption) return;
  // The index can be out of range, for instance after options was edited directly or is empty; the
  // caption is then blank.
  bool valid = value_ >= 0 && value_ < static_cast<int>(options.size());
  caption->SetText(valid ? options[static_cast<size_t>(value_)].text : std::string());
}

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

void Dropdown::OnDestroy() { Hide(); }

void Dropdown::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  Show();
}

void Dropdown::Choose(int index) {
  // Listeners run while the list is still open; choosing the current option again closes it
  // without an event.
  Set(index, true);
  Hide();
}

void Dropdown::Show() {
  if (IsExpanded() || !isActiveAndEnabled() || options.empty()) return;
  Canvas* canvas = GetComponentInParent<Canvas>();
  canvas = canvas ? canvas->rootCanvas() : nullptr;
  RectTransform* self = GetComponent<RectTransform>();
  if (!canvas || !self) return;
  RectTransform* root = canvas->rectTransform();

  // Clicks outside the list land on the blocker and close it.
  RectTransform* blocker = RectTransform::Create("Blocker", root->transform());
  // The blocker is made before the list, so the list is a later sibling that draws above it and
  // gets clicks first.
  blocker->Stretch();
  auto* shade = blocker->gameObject()->AddComponent<Image>();
  shade->SetColor(Color::clear());
  // The buttons may outlive this control until the end of the frame, so their callbacks hold a Ref
  // and test it.
  Ref<Dropdown> me(this);
  auto* close = blocker->gameObject()->AddComponent<Button>();
  close->onClick.Add(close, [me] {
    if (me) me->Hide();
  });
  blocker_ = blocker->gameObject();

  // The list hangs from the control's lower-left corner, as wide as the control.
  Vector3 corners[4];
  self->GetWorldCorners(corners);
  Vector3 bottomLeft = root->transform()->InverseTransformPoint(corners[0]);
  Vector3 bottomRight = root->transform()->InverseTransformPoint(corners[3]);
  // Both corners are in root canvas units, so any scaling between the control and the root is
  // already included in the width.
  float width = Vector3::Distance(bottomLeft, bottomRight);
  const int n = static_cast<int>(options.size());
  RectTransform* list = RectTransform::Create("Dropdown List", root->transform());
  list->SetPivot({0, 1});
  list->SetSizeDelta({width, itemHeight * static_cast<float>(n)});
  list->SetAnchoredPosition(Vector2{bottomLeft.x, bottomLeft.y} - root->rect().center());
  list->gameObject()->AddComponent<Image>()->SetColor(listColor);
  list_ = list->gameObject();

  // An explicit size wins, then the caption's, then 32 when there is no caption.
  int fontSize = itemFontSize > 0 ? itemFontSize : (captionText ? captionText->fontSize() : 32);
  for (int i = 0; i < n; ++i) {
    RectTransform* item = RectTransform::Create("Item " + std::to_string(i), list->transform());
    item->SetAnchors({0, 1}, {1, 1});
    item->SetPivot({0.5f, 1});
    item->SetSizeDelta({0, itemHeight});
    // Items stack downwards from the top edge: with height 64, item 2 starts at -128.
    item->SetAnchoredPosition({0, -itemHeight * static_cast<float>(i)});
    auto* bg = item->gameObject()->AddComponent<Image>();
    bg->SetColor(i == value_ ? selectedItemColor : listColor);
    auto* button = item->gameObject()->AddComponent<Button>();
    button->onClick.Add(button, [me, i] {
      if (me) me->Choose(i);
    });
    RectTransform* label = RectTransform::Create("Label", item->transform());
    label->Stretch(16, 0, 16, 0);
    auto* text = label->gameObject()->AddComponent<Text>();
    // The item's background takes the pointer, so its label need not.
    text->raycastTarget = false;
    text->SetFontSize(fontSize);
    text->SetAlignment(TextAnchor::MiddleLeft);
    text->SetColor(itemTextColor);
    text->SetText(options[static_cast<size_t>(i)].text);
  }
}

void Dropdown::Hide() {
  for (Ref<GameObject>* r : {&list_, &blocker_}) {
    if (GameObject* go = r->get()) {
      // Gone from view and from the pointer now; freed at the end of the frame (we may be inside
      // one of its own click handlers).
      go->SetActive(false);
      Object::Destroy(go);
    }
    // Clearing the reference makes IsExpanded false at once and a repeated Hide harmless, although
    // the object itself is freed later.
    r->reset();
  }
}

}  // namespace engine
