// Sliders and drop-downs driven by the pointer.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using uitest::UiWorld;

namespace {

class ControlsTest : public UiWorld {};

TEST_F(ControlsTest, SliderFollowsThePointerAndReportsItsValue) {
  // 400 × 40 design units centred on the screen: pixels 170..370 across.
  RectTransform* rt = Panel("ProgressBar", {540, 960}, {400, 40});
  auto* slider = rt->gameObject()->AddComponent<Slider>();
  RectTransform* fill = RectTransform::Create("Fill", rt->transform());
  fill->Stretch();
  // Keeps the fill from catching the pointer in place of the bar beneath it.
  fill->gameObject()->AddComponent<Image>()->raycastTarget = false;
  slider->SetFillRect(fill);
  std::vector<float> values;
  slider->onValueChanged.Add(&values, [&](float v) { values.push_back(v); });

  // One pixel is two design units here. The bar is 200 pixels wide from x 170, so 220 gives 50/200
  // = 0.25 and 320 gives 0.75, while 500 would give 1.65 and is clamped to 1.
  Mouse({220, 480}, true);  // a quarter of the way
  Mouse({320, 480}, true);  // three quarters
  Mouse({500, 480}, true);  // past the end
  // Releasing at the same place does not change the value, so it adds no fourth report.
  Mouse({500, 480}, false);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_NEAR(values[0], 0.25f, 1e-4f);
  EXPECT_NEAR(values[1], 0.75f, 1e-4f);
  EXPECT_FLOAT_EQ(values[2], 1.0f);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.0f);

  slider->SetValue(0.4f);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.4f) << "the fill shows the value";
  // The fill stretches from the left edge to its right anchor: 0.4 of 400 units.
  EXPECT_NEAR(fill->rect().width, 160.0f, 1e-3f);
  // The silent call already stores 0.1, so the SetValue after it changes nothing. The fourth
  // report is the 0.4 from above.
  slider->SetValueWithoutNotify(0.1f);
  slider->SetValue(0.1f);
  EXPECT_EQ(values.size(), 4u) << "only a change is reported";

  // A disabled slider ignores the pointer; this press would otherwise set 0.25.
  slider->SetInteractable(false);
  Mouse({220, 480}, true);
  Mouse({220, 480}, false);
  EXPECT_FLOAT_EQ(slider->value(), 0.1f);

  slider->wholeNumbers = true;
  slider->SetRange(0, 10);
  // With whole numbers on, 6.6 is rounded to the nearest, not cut down to 6.
  slider->SetValue(6.6f);
  EXPECT_FLOAT_EQ(slider->value(), 7.0f);
}

TEST_F(ControlsTest, DropdownOpensAListAndTheClickedOptionIsChosen) {
  ASSERT_NE(Font::Default(), nullptr);
  RectTransform* rt = Panel("Method", {540, 960}, {400, 80});
  auto* dropdown = rt->gameObject()->AddComponent<Dropdown>();
  RectTransform* caption = RectTransform::Create("Caption", rt->transform());
  caption->Stretch();
  auto* captionText = caption->gameObject()->AddComponent<Text>();
  // Lets clicks on the caption fall through to the drop-down behind it.
  captionText->raycastTarget = false;
  dropdown->captionText = captionText;
  // The first option is shown at once, without a selection and before a listener is added.
  dropdown->AddOptions({"Distance", "Time warp", "Legendre"});
  EXPECT_EQ(captionText->text(), "Distance");
  std::vector<int> chosen;
  dropdown->onValueChanged.Add(&chosen, [&](int v) { chosen.push_back(v); });

  Mouse({270, 480}, true);
  Mouse({270, 480}, false);
  ASSERT_TRUE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->list()->transform()->childCount(), 3);

  // Items of 64 units hang from the bottom edge (design y 920): the third is centred at 760.
  Mouse({270, 380}, true);
  Mouse({270, 380}, false);
  EXPECT_EQ(chosen, (std::vector<int>{2}));
  EXPECT_EQ(captionText->text(), "Legendre");
  EXPECT_FALSE(dropdown->IsExpanded());

  Mouse({270, 480}, true);
  Mouse({270, 480}, false);
  ASSERT_TRUE(dropdown->IsExpanded());
  Mouse({500, 900}, true);  // elsewhere: closes, chooses nothing
  Mouse({500, 900}, false);
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(chosen.size(), 1u);
  // A frame has to pass before the children are counted, so that the removal of the closed list
  // and its blocker has taken effect. The one child left is the drop-down's own panel.
  Step();
  EXPECT_EQ(root->transform()->childCount(), 1) << "the list and the blocker are gone";
}

TEST_F(ControlsTest, ButtonTintFollowsHoverAndPress) {
  RectTransform* rt = Panel("Next", {540, 960}, {300, 120});
  auto* button = rt->gameObject()->AddComponent<Button>();
  auto* image = rt->gameObject()->GetComponent<Image>();
  // Without a fade time a new tint applies at once, so the colours can be compared without
  // stepping frames.
  button->colors.fadeDuration = 0;
  // Moving with the button up counts as hovering.
  Mouse({270, 480}, false);
  EXPECT_EQ(button->currentState(), Selectable::State::Highlighted);
  EXPECT_FLOAT_EQ(image->canvasRendererColor().r, button->colors.highlightedColor.r);
  Mouse({270, 480}, true);
  EXPECT_EQ(button->currentState(), Selectable::State::Pressed);
  EXPECT_FLOAT_EQ(image->canvasRendererColor().r, button->colors.pressedColor.r);
  // The pointer is still held down on the button, so this also shows that the disabled tint wins
  // over the pressed one.
  button->SetInteractable(false);
  EXPECT_FLOAT_EQ(image->canvasRendererColor().a, button->colors.disabledColor.a);
  EXPECT_FLOAT_EQ(image->color().a, 1.0f) << "the tint never touches the graphic's own colour";
}

}  // namespace
