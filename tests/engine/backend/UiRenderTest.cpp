/*
 * Draws UI elements through the real renderer offscreen and checks the pixels that come back. The
 * fixture attaches a UI renderer to the suite's shared renderer and builds a camera and a canvas
 * for each test. A test then places panels on that canvas in pixel coordinates, calls Draw and
 * samples the image, whose rows count from the bottom like the panels.
 */
#include <gtest/gtest.h>

#include "engine/backend/UiRenderer.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/backend/RenderTestSupport.h"

using namespace engine;

namespace {
class UiRender : public OffscreenWorld {
 protected:
  void SetUp() override {
    OffscreenWorld::SetUp();
    // The UI renderer is static and initialised once, then reused by later tests. It still has to
    // be attached each time, because TearDown detaches it.
    if (!ui_) {
      ui_ = std::make_unique<UiRenderer>();
      std::string error;
      ASSERT_TRUE(ui_->Init(&error)) << error;
    }
    ui_->AttachTo(*renderer_);
    GameObject* camObj = Create("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<Camera>();
    // Black, so that bright pixels can come from the UI alone and blending results are easy to
    // work out.
    cam->backgroundColor = Color::black();
    RectTransform* root = RectTransform::Create("Canvas");
    root->gameObject()->AddComponent<Canvas>();
    canvas = root;
  }
  void TearDown() override {
    // Detached before the world goes, so the shared renderer keeps no UI pass between tests.
    renderer_->SetUiPass(nullptr);
    OffscreenWorld::TearDown();
  }
  // A child of the canvas covering the pixel rectangle (x, y, w, h), origin bottom-left.
  RectTransform* Panel(const char* name, Rect r) {
    RectTransform* rt = RectTransform::Create(name, canvas->transform());
    // With both anchors and the pivot at the bottom-left corner, the anchored position is the
    // panel's corner and the size delta is its full size.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({r.x, r.y});
    rt->SetSizeDelta({r.width, r.height});
    return rt;
  }
  RectTransform* canvas = nullptr;
  static inline std::unique_ptr<UiRenderer> ui_;
};

// Counts pixels with red above one half; x1 and y1 are exclusive.
int Ink(const engine::FrameImage& img, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (img.At(x, y).r > 0.5f) ++n;
  return n;
}
}  // namespace

TEST_F(UiRender, TextLabelDrawsInkInsideItsRectangleOnly) {
  RectTransform* rt = Panel("Label", {20, 40, 120, 40});
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->SetText("Level 5");
  text->SetFontSize(24);
  text->SetColor(Color::white());
  engine::FrameImage img = Draw();
  // The label spans x 20 to 140 and y 40 to 80. The empty bands below and above start two pixels
  // away, leaving room for soft glyph edges.
  EXPECT_GT(Ink(img, 20, 40, 140, 80), 40);
  EXPECT_EQ(Ink(img, 0, 0, kWidth, 38), 0);
  EXPECT_EQ(Ink(img, 0, 82, kWidth, kHeight), 0);
}

TEST_F(UiRender, ImageFadingToHalfAlphaBlendsHalfway) {
  auto* image = Panel("Fade", {0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)})
                    ->gameObject()
                    ->AddComponent<engine::Image>();
  image->SetColor(Color::white());
  Tween::Fade(image, 0.5f, 0.2f);
  // Runs past the 0.2 second fade, so the drawn frame shows its end value.
  StepFor(0.3f);
  engine::FrameImage img = Draw();
  Color c = img.At(kWidth / 2, kHeight / 2);
  EXPECT_NEAR(c.r, 0.5f, 0.02f);  // white at half alpha over black
  EXPECT_NEAR(c.g, 0.5f, 0.02f);
}
