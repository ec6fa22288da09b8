// The UI gallery's frame drawn offscreen through Renderer and UiRenderer, in landscape and
// portrait: the camera's background in the corners, the title's text ink, the widgets' own
// colours where they stand, and a click on the paint button showing on the sphere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>

#include "engine/backend/EglOffscreenContext.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/UiRenderer.h"
#include "engine/render/Camera.h"
#include "tests/engine/ui_gallery/GalleryWorld.h"

using namespace engine;
using gallery_test::GalleryWorld;

namespace {

// Draws the gallery into an offscreen GL context at two screen sizes and judges the pixels read
// back. SetUp brings up the context, the renderer and the UI renderer in that order, then opens
// the scene; Draw renders a frame and returns its image. The tests take rectangles from the
// laid-out objects and most expected colours from the components, then compare them with the image
// through At, Distance and CountNear. Input goes through the base fixture's Click and Drag, and
// its result shows in the next Draw.
struct Orientation {
  const char* name;
  Vector2 size;  // pixels
};
// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const Orientation& o, std::ostream* os) { *os << o.name; }

class GalleryFrame : public GalleryWorld, public ::testing::WithParamInterface<Orientation> {
 protected:
  void SetUp() override {
    GalleryWorld::SetUp();
    const Vector2 size = GetParam().size;
    std::string error;
    context_ =
        EglOffscreenContext::Create(static_cast<int>(size.x), static_cast<int>(size.y), &error);
    // A failed ASSERT leaves SetUp and skips the test body, but TearDown still runs.
    ASSERT_TRUE(context_) << "offscreen GL did not start: " << error;
    renderer_ = Renderer::Create(&error);
    ASSERT_TRUE(renderer_ && ui_.Init(&error)) << error;
    ui_.AttachTo(*renderer_);
    ASSERT_EQ(Open(size), "");
    StepFor(0.5f);  // the particle burst is under way
  }
  void TearDown() override {
    // The renderer may be null when SetUp stopped early. Members die in reverse order, ui_ before
    // renderer_, so the pass is cleared while both still exist.
    if (renderer_) renderer_->SetUiPass(nullptr);
    GalleryWorld::TearDown();
  }
  FrameImage Draw() {
    renderer_->Render(*context_);
    FrameImage img = context_->ReadPixels();
    // With the variable set, each Draw writes a file such as gallery_1280x720.png; a later Draw of
    // the same size overwrites it.
    if (const char* dir = std::getenv("GLYPHROLL_RENDER_DUMP"))
      img.WritePng(std::string(dir) + "/gallery_" + std::to_string(img.width) + "x" +
                   std::to_string(img.height) + ".png");
    return img;
  }
  // A pixel by screen position (origin bottom-left, as the UI lays out).
  static Color At(const FrameImage& img, Vector2 p) {
    // Image rows run from the top down: at height 720, screen y 0 is row 719 and y 719 is row 0.
    return img.At(static_cast<int>(p.x), img.height - 1 - static_cast<int>(p.y));
  }
  // Alpha is left out, so with channels in 0..1 the result runs from 0 to 3.
  static float Distance(Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
  }
  // Pixels inside `r` (screen) within `tolerance` of `c` (summed over r, g, b).
  static int CountNear(const FrameImage& img, Rect r, Color c, float tolerance) {
    int n = 0;
    // Edges are cut to whole pixels and the upper ones are excluded: 10.7 to 20.2 covers 10 to 19.
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x)
        if (Distance(At(img, {static_cast<float>(x), static_cast<float>(y)}), c) <= tolerance) ++n;
    return n;
  }
  Color ImageColour(const std::string& name) const { return Find<engine::Image>(name)->color(); }

  std::unique_ptr<EglOffscreenContext> context_;
  std::unique_ptr<Renderer> renderer_;
  UiRenderer ui_;
};

TEST_P(GalleryFrame, ShowsBackgroundTextAndWidgetColours) {
  FrameImage img = Draw();
  const Color sky = Camera::main()->backgroundColor;
  const float w = screen.x, h = screen.y;
  // Two pixels below the top edge and one or two in from the sides, clear of the image border.
  for (Vector2 corner : {Vector2{1, h - 2}, Vector2{w - 2, h - 2}})
    EXPECT_LT(Distance(At(img, corner), sky), 0.03f) << "corner " << corner.x << "," << corner.y;

  // The title: near-white ink on its dark bar.
  Rect title = ScreenRect(Find("Title"));
  // The tolerance is a sum over three channels, about 0.1 each, so nearly white edge pixels of the
  // glyphs count too.
  int ink = CountNear(img, title, Color::white(), 0.3f);
  EXPECT_GT(ink, 1000) << "title ink pixels";
  EXPECT_LT(ink, static_cast<int>(title.width * title.height * 0.5f)) << "ink, not a filled box";

  // Widgets in their own colours: a strip of the paint button beside its label, the progress
  // fill, the round handle, the plain image.
  Rect paint = ScreenRect(Find("Paint Button"));
  // The strip covers the middle fifth of the button's height, from 40 % to 60 %, and starts 20
  // pixels in from its left edge.
  Rect strip{paint.x + 20, paint.y + paint.height * 0.4f, 30, paint.height * 0.2f};
  EXPECT_GT(CountNear(img, strip, ImageColour("Paint Button"), 0.05f),
            static_cast<int>(strip.width * strip.height * 0.9f));
  Rect fill = ScreenRect(Find("Progress Fill"));
  // The image's rectangle keeps its full width whatever the fill amount. This sample ends near 30
  // %, before the 40 % mark, and the next one spans 60 % to 90 %, beyond it; 4 pixels are left off
  // for the edges.
  Rect filled{fill.x + 4, fill.y + 4, fill.width * 0.3f, fill.height - 8};
  EXPECT_GT(CountNear(img, filled, ImageColour("Progress Fill"), 0.05f),
            static_cast<int>(filled.width * filled.height * 0.9f));
  Rect unfilled{fill.x + fill.width * 0.6f, fill.y + 4, fill.width * 0.3f, fill.height - 8};
  EXPECT_EQ(CountNear(img, unfilled, ImageColour("Progress Fill"), 0.05f), 0)
      << "the bar is 40 % full";
  EXPECT_LT(Distance(At(img, CentreOf("Handle")), Color::white()), 0.05f);
  EXPECT_LT(Distance(At(img, CentreOf("Plain")), ImageColour("Plain")), 0.05f);
}

TEST_P(GalleryFrame, PaintClickShowsOnTheSphere) {
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  // Evaluated again for each picture, since the sphere may have moved between them.
  auto sphereOnScreen = [&] {
    Vector3 p = cam->WorldToScreenPoint(Find("Sphere")->transform()->position());
    return Vector2{p.x, p.y};
  };
  FrameImage before = Draw();
  Color was = At(before, sphereOnScreen());
  EXPECT_GT(was.r, was.b + 0.2f) << "the sphere starts red";
  // Coral, then teal.
  Click(CentreOf("Paint Button"));
  Click(CentreOf("Paint Button"));
  // Checked before the colour, so that a lost click is reported as such and not as a wrong colour.
  ASSERT_EQ(controller->clicks(), 2);
  FrameImage after = Draw();
  Color now = At(after, sphereOnScreen());
  EXPECT_GT(now.g, now.r + 0.2f) << "painted teal: " << now.r << "," << now.g << "," << now.b;
}

TEST_P(GalleryFrame, StillUiIsUploadedOnceAndAChangeShowsAtOnce) {
  Draw();
  Draw();
  // No frame is stepped between the two draws. The count must be 0 after the second one, although
  // the first had the canvas to send.
  EXPECT_EQ(ui_.uploads(), 0) << "nothing on the canvas moved";
  const Rect fill = ScreenRect(Find("Progress Fill"));
  // Spans 60 % to 85 % of the bar: empty at the starting 40 %, covered once the slider stands at
  // 90 %.
  const Rect late{fill.x + fill.width * 0.6f, fill.y + 4, fill.width * 0.25f, fill.height - 8};
  const Color green = ImageColour("Progress Fill");
  EXPECT_EQ(CountNear(context_->ReadPixels(), late, green, 0.05f), 0);
  const Rect track = ScreenRect(Find("Track"));
  Drag(CentreOf("Handle"), {track.x + track.width * 0.9f, CentreOf("Handle").y}, 6);
  FrameImage img = Draw();
  // The drag changes the canvas over several frames, but nothing is drawn until it is over, so a
  // single upload carries the final state.
  EXPECT_EQ(ui_.uploads(), 1);
  EXPECT_GT(CountNear(img, late, green, 0.05f), static_cast<int>(late.width * late.height * 0.9f))
      << "the bar filled up";
}

INSTANTIATE_TEST_SUITE_P(Orientations, GalleryFrame,
                         ::testing::Values(Orientation{"Landscape", {1280, 720}},
                                           Orientation{"Portrait", {720, 1280}}),
                         [](const ::testing::TestParamInfo<Orientation>& p) {
                           // The name becomes the last part of the test's name, so it must be
                           // unique and made of letters, digits or underscores.
                           return std::string(p.param.name);
                         });

}  // namespace
