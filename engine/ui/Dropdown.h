#pragma once
// A control that shows the chosen option and, when clicked, opens a list of all options over
// the canvas; clicking an option chooses it (onValueChanged(index)), clicking anywhere else
// closes the list. The list is made at run time: a full-canvas blocker and the list below the
// control, both children of the root canvas.
// Depends on engine/ui (Selectable, Text, Image, Button).
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    template <class Archive> void Reflect(Archive& a) { a("text", text); }
  };

  std::vector<OptionData> options;
  Event<int> onValueChanged;
  // Shows the chosen option's text.
  Ref<Text> captionText;
  float itemHeight = 64.0f;  // units
  int itemFontSize = 0;      // 0: the caption's font size
  Color listColor{0.97f, 0.97f, 0.97f, 1.0f};
  Color itemTextColor{0.2f, 0.2f, 0.2f, 1.0f};
  Color selectedItemColor{0.82f, 0.88f, 1.0f, 1.0f};

  int value() const { return value_; }
  // Clamped to the options; fires onValueChanged when it changes.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }
  // The open list (its children are the items, in option order); none when closed.
  GameObject* list() const { return list_.get(); }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class Archive> void Reflect(Archive& a) {
    Selectable::Reflect(a);
    a("options", options);
    a("value", value_);
    a("captionText", captionText);
    a("itemHeight", itemHeight);
    a("itemFontSize", itemFontSize);
    a("onValueChanged", onValueChanged);
  }
  void OnAfterDeserialize() { RefreshShownValue(); }

 private:
  void Set(int v, bool notify);
  void Choose(int index);
  int value_ = 0;
  Ref<GameObject> list_, blocker_;
};

}  // namespace engine
