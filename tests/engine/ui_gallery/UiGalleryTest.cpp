// The UI gallery scene headless, in landscape and portrait, with the mouse and with a finger:
// its layout fits the screen, and its widgets answer the pointer (button, slider, drop-down,
// canvas group) through the real input path.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui_gallery/GalleryWorld.h"

using namespace engine;
using gallery_test::GalleryWorld;

namespace {

// Runs the gallery scene without drawing, once per combination of screen shape and pointer kind,
// and checks layout and widget behaviour. A Setup supplies the screen size for Open and the finger
// flag that Tap, Click and Drag pass on, so one test body covers both the mouse and the SDL finger
// path. Each test acts on a widget by its screen position, then reads the outcome from the
// component, the labels and the scene's controller. Every test opens the scene afresh, so click
// counts start at zero.
struct Setup {
  const char* name;
  Vector2 screen;
  bool finger;
};
const Setup kSetups[] = {
    {"LandscapeMouse", {1280, 720}, false},
    {"LandscapeFinger", {1280, 720}, true},
    {"PortraitMouse", {720, 1280}, false},
    {"PortraitFinger", {720, 1280}, true},
};
// Lets GoogleTest print the setup's name in place of its raw bytes.
void PrintTo(const Setup& s, std::ostream* os) { *os << s.name; }

class Gallery : public GalleryWorld, public ::testing::WithParamInterface<Setup> {
 protected:
  void SetUp() override {
    GalleryWorld::SetUp();
    // Open returns an empty string on success, so a failure prints the loader's own message.
    ASSERT_EQ(Open(GetParam().screen), "");
  }
  // The centre is worked out at the time of the call, so a widget that has moved is still hit. The
  // object must exist, as its rectangle is read without a check.
  void Tap(const std::string& name) { Click(CentreOf(name), GetParam().finger); }
  std::string TextOf(const std::string& name) const {
    auto* t = Find<engine::Text>(name);
    // The placeholder makes a missing label fail the comparison with a readable message instead of
    // a crash.
    return t ? t->text() : "<no text>";
  }
  static bool Inside(Rect inner, Rect outer) {
    // Allows for rounding in the layout: an edge 0.4 pixels outside passes, one 0.6 outside fails.
    const float e = 0.5f;  // pixels
    return inner.xMin() >= outer.xMin() - e && inner.yMin() >= outer.yMin() - e &&
           inner.xMax() <= outer.xMax() + e && inner.yMax() <= outer.yMax() + e;
  }
  static bool Overlap(Rect a, Rect b) {
    // The comparisons are strict, so rectangles that merely share an edge do not overlap: with one
    // ending at x 100 and the next starting there, 100 < 100 is false.
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
  }
};

TEST_P(Gallery, PanelsFitTheScreenApartAndHoldTheirWidgets) {
  const Rect screenRect{0, 0, screen.x, screen.y};
  const char* panels[] = {"Title Bar", "Controls", "Showcase"};
  for (const char* p : panels) {
    Rect r = ScreenRect(Find(p));
    EXPECT_TRUE(Inside(r, screenRect)) << p << " leaves the screen";
    // The shorter side is 720 in all four setups, so a panel must be wider than 216 pixels.
    EXPECT_GT(r.width, 0.3f * std::min(screen.x, screen.y)) << p << " is too small to use";
    // Everything in a panel stays inside it.
    for (Transform* child : Find(p)->transform()->children())
      EXPECT_TRUE(Inside(ScreenRect(child->gameObject()), r))
          << child->gameObject()->name << " spills out of " << p;
  }
  // Starting j at i + 1 visits each pair once: 0 with 1, 0 with 2, 1 with 2.
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j)
      EXPECT_FALSE(Overlap(ScreenRect(Find(panels[i])), ScreenRect(Find(panels[j]))))
          << panels[i] << " / " << panels[j];
  // Fingers need targets of a usable size: the controls are at least 32 px tall.
  for (const char* c : {"Paint Button", "Shape Picker", "Fade Button", "Group Button"})
    EXPECT_GE(ScreenRect(Find(c)).height, 32.0f) << c;
}

TEST_P(Gallery, PaintButtonRecoloursTheChosenPrimitiveAndCountsTheClick) {
  const Color before = controller->ColorOf(0);
  Tap("Paint Button");
  EXPECT_EQ(controller->clicks(), 1);
  EXPECT_EQ(TextOf("Clicks"), "Clicks: 1");
  // Index 0 is the sphere, which is selected when the scene opens, so no choice is needed before
  // painting.
  EXPECT_EQ(TextOf("Selection"), "Sphere \u00b7 Coral");
  Color after = controller->ColorOf(0);
  EXPECT_FALSE(after == before);
  EXPECT_EQ(after, controller->swatches[0].color);
  Tap("Paint Button");
  EXPECT_EQ(controller->ColorOf(0), controller->swatches[1].color)
      << "the next click takes the next swatch";
  EXPECT_EQ(TextOf("Clicks"), "Clicks: 2");
}

TEST_P(Gallery, SliderDragDrivesTheProgressBarAndItsLabel) {
  auto* slider = Find<Slider>("Slider");
  auto* fill = Find<engine::Image>("Progress Fill");
  ASSERT_TRUE(slider && fill);
  const Rect track = ScreenRect(Find("Track"));
  const Vector2 handle = CentreOf("Handle");
  // Only x changes, and the target lies at 90 % of the track, so the expected value is 0.9.
  Drag(handle, {track.x + track.width * 0.9f, handle.y}, 8, GetParam().finger);
  EXPECT_NEAR(slider->value(), 0.9f, 0.01f);
  // Compared with the slider's actual value, not with 0.9, because the two must agree exactly
  // wherever the drag ended.
  EXPECT_FLOAT_EQ(fill->fillAmount(), slider->value());
  EXPECT_EQ(TextOf("Progress Label"), "Progress 90 %");
  EXPECT_NEAR(Find<RectTransform>("Fill")->anchorMax().x, 0.9f, 0.01f)
      << "the slider's own fill follows";
  // Past the end the value stops at the maximum; a press on the track jumps there.
  Drag(CentreOf("Handle"), {track.xMax() + 200, handle.y}, 4, GetParam().finger);
  // The second drag looked up the handle again because the first had moved it; its y is unchanged,
  // so the stored one still serves. It ends 200 pixels past the track, and the value is clamped.
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  EXPECT_EQ(TextOf("Progress Label"), "Progress 100 %");
  // This press lands away from the handle, which stands at the far end after the last drag.
  Click({track.x + track.width * 0.25f, handle.y}, GetParam().finger);
  EXPECT_NEAR(fill->fillAmount(), 0.25f, 0.01f);
}

TEST_P(Gallery, DropdownPicksThePrimitiveThatRises) {
  auto* dropdown = Find<Dropdown>("Shape Picker");
  ASSERT_NE(dropdown, nullptr);
  Tap("Shape Picker");
  ASSERT_TRUE(dropdown->IsExpanded());
  ASSERT_EQ(dropdown->list()->transform()->children().size(), 4u);
  // List children follow the order of the options, so child 2 is option 2. The item has to be
  // fetched while the list is open.
  Transform* cylinderItem = dropdown->list()->transform()->children()[2];
  Click(ScreenRect(cylinderItem->gameObject()).center(), GetParam().finger);
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(TextOf("Caption"), "Cylinder");
  EXPECT_EQ(controller->selected(), 2);
  // Nothing has been painted yet, so the label names no swatch.
  EXPECT_EQ(TextOf("Selection"), "Cylinder \u00b7 own colour");
  // Gives the rise and the sphere's return time to play before the heights are read.
  StepFor(0.5f);
  Transform* cylinder = Find("Cylinder")->transform();
  Transform* sphere = Find("Sphere")->transform();
  // Primitives rest at height 0.6, so the chosen one must have climbed more than 0.2 above that.
  EXPECT_GT(cylinder->localPosition().y, 0.6f + 0.2f) << "the chosen primitive rises";
  EXPECT_FLOAT_EQ(sphere->localPosition().y, 0.6f) << "the one left behind is back where it stood";
  // The paint button now paints the cylinder.
  Tap("Paint Button");
  // Choosing a shape uses up no swatch: this is the first paint click, so the first swatch goes to
  // primitive 2.
  EXPECT_EQ(controller->ColorOf(2), controller->swatches[0].color);
  EXPECT_EQ(TextOf("Selection"), "Cylinder \u00b7 Coral");
}

TEST_P(Gallery, FadedCanvasGroupLetsThePointerThroughUntilItComesBack) {
  auto* group = Find<CanvasGroup>("Group");
  ASSERT_NE(group, nullptr);
  Tap("Fade Button");
  EXPECT_TRUE(controller->faded());
  // Read straight after the tap, so the alpha has to arrive within the few frames the tap itself
  // runs.
  EXPECT_FLOAT_EQ(group->alpha(), controller->fadedAlpha);
  ASSERT_TRUE(controller->fadeLabel);
  // The label names what the next tap will do, not the present state.
  EXPECT_EQ(controller->fadeLabel->text(), "Show group");
  Tap("Group Button");
  // The group's button adds to the same click count as the paint button, so zero shows that the
  // tap did not reach it.
  EXPECT_EQ(controller->clicks(), 0) << "a faded group takes no clicks";
  Tap("Fade Button");
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_EQ(controller->fadeLabel->text(), "Fade group");
  Tap("Group Button");
  // The same tap at the same button now counts, which shows that the earlier miss came from the
  // fade and not from a wrong position.
  EXPECT_EQ(controller->clicks(), 1);
}

INSTANTIATE_TEST_SUITE_P(Orientations, Gallery, ::testing::ValuesIn(kSetups),
                         [](const ::testing::TestParamInfo<Setup>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
