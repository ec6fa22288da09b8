// Each level drawn offscreen, small, in a portrait and a landscape window, as the program draws
// it: the palette's background shows in a corner (the island and its track sit in it) and the
// dealt balls show in their glyphs' colours where the camera sees them. With
// GLYPHROLL_RENDER_DUMP=<dir> the frames are also written there as PNG files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/EglOffscreenContext.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/UiRenderer.h"
#include "game/spine/DynamicPallete.h"
#include "tests/game/content/ContentSupport.h"

namespace content_test {
namespace {

struct Window {
  const char* name;
  int width, height;
};
// The second test parameter indexes this table, so the range given at the instantiation must match
// its length. The first entry also sizes the context when the suite starts.
constexpr Window kWindows[] = {{"Portrait", 144, 256}, {"Landscape", 256, 144}};

// Compares each channel on its own, bounds included; alpha is ignored.
bool Near(engine::Color a, engine::Color b, float tolerance) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance;
}

// Whether `p` is the lit colour `c` (plus the emission `e`): p - e along c, with little left over.
bool LitAs(engine::Color p, engine::Color c, engine::Color e) {
  // Projects q = p - e onto c: s is the brightness the light gives, and rest is the squared
  // distance from that line. For c = (1, 0.5, 0) and no emission, p = (0.5, 0.25, 0) gives s = 0.5
  // and rest 0, a match. Grey (0.5, 0.5, 0.5) gives s = 0.6 but is about 0.55 off the line, so it
  // is refused.
  float q[3] = {p.r - e.r, p.g - e.g, p.b - e.b}, k[3] = {c.r, c.g, c.b};
  float dot = q[0] * k[0] + q[1] * k[1] + q[2] * k[2],
        len = k[0] * k[0] + k[1] * k[1] + k[2] * k[2];
  float s = dot / len;
  if (s < 0.35f || s > 1.6f) return false;
  float rest = 0;
  for (int i = 0; i < 3; ++i) rest += (q[i] - s * k[i]) * (q[i] - s * k[i]);
  return std::sqrt(rest) < 0.1f;
}

class LevelScreenshot : public ContentWorld,
                        public ::testing::WithParamInterface<std::tuple<int, int>> {
 protected:
  // Each stage starts only if the one before it succeeded, and the error text is kept for SetUp to
  // report.
  static void SetUpTestSuite() {
    std::string error;
    context_ = engine::EglOffscreenContext::Create(kWindows[0].width, kWindows[0].height, &error);
    if (context_) renderer_ = engine::Renderer::Create(&error);
    if (renderer_) {
      ui_ = std::make_unique<engine::UiRenderer>();
      if (ui_->Init(&error))
        ui_->AttachTo(*renderer_);
      else
        ui_.reset();
    }
    startError_ = error;
  }
  // Reverse order of creation: the two renderers go while the GL context still exists.
  static void TearDownTestSuite() {
    ui_.reset();
    renderer_.reset();
    context_.reset();
  }
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so the body may use all three without
    // checking them.
    ASSERT_TRUE(context_ && renderer_ && ui_) << "offscreen GL did not start: " << startError_;
    ContentWorld::SetUp();
    context_->MakeCurrent();
  }

  engine::FrameImage Draw(const std::string& name) {
    renderer_->Render(*context_);
    engine::FrameImage img = context_->ReadPixels();
    if (const char* dir = std::getenv("GLYPHROLL_RENDER_DUMP"))
      img.WritePng(std::string(dir) + "/" + name + ".png");
    return img;
  }

  // Static because gtest builds a new fixture object for each test, while the context and
  // renderers serve the whole suite.
  static inline std::unique_ptr<engine::EglOffscreenContext> context_;
  static inline std::unique_ptr<engine::Renderer> renderer_;
  static inline std::unique_ptr<engine::UiRenderer> ui_;
  static inline std::string startError_;
};

TEST_P(LevelScreenshot, ShowsThePaletteBackgroundAndTheBalls) {
  const auto [level, w] = GetParam();
  const Window& window = kWindows[w];
  // The surface and the size handed to Play must agree, since projected screen points are later
  // used as pixel positions.
  context_->Resize(window.width, window.height);
  Play(level, true, {static_cast<float>(window.width), static_cast<float>(window.height)});
  StepFor(4, kFrame);  // a few balls out on the track
  engine::FrameImage img = Draw("Level" + std::to_string(level + 1) + window.name);
  ASSERT_EQ(img.width, window.width);

  GameManager* gm = GameManager::Instance();
  ASSERT_TRUE(gm && gm->dynamicPallete);
  ColorPallete* palette = gm->dynamicPallete->GetCurrentPallete();
  ASSERT_NE(palette, nullptr);
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->backgroundColor, palette->BackgroundColor);

  const int right = img.width - 1, bottom = img.height - 1;
  int corners = 0;
  for (auto [x, y] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}})
    corners += Near(img.At(x, y), palette->BackgroundColor, 3.0f / 255);
  EXPECT_GE(corners, 1) << "no corner shows the palette's background";

  MoveBalls* chain = Chain();
  ASSERT_GE(chain->ballList.size(), 2u);
  int seen = 0;
  for (const auto& ref : chain->ballList) {
    GlyphBall* ball = ref.get();
    if (!ball || !ball->ballRenderer || !ball->GetGlyph()) continue;
    auto index = static_cast<size_t>(GlyphBall::GlyphColorIndex(ball->GetGlyph()->name));
    ASSERT_LT(index, gm->glyphColors.size());
    engine::Color colour = gm->glyphColors[index];
    engine::Vector3 s = camera->WorldToScreenPoint(ball->ballRenderer->transform()->position());
    // Screen points count y from the bottom and image rows from the top: in the 256-high window,
    // s.y = 200 lands on row 55.
    int cx = static_cast<int>(s.x), cy = bottom - static_cast<int>(s.y);
    bool found = false;
    // Searches the 7 by 7 pixels round the centre, as the glyph's ink may cover the centre itself;
    // the first match ends both loops.
    for (int dy = -3; dy <= 3 && !found; ++dy)
      for (int dx = -3; dx <= 3 && !found; ++dx)
        found = LitAs(img.At(cx + dx, cy + dy), colour, palette->BallEmission);
    seen += found;
  }
  EXPECT_GE(seen, 1) << "no ball shows in its glyph's colour";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScreenshot,
                         ::testing::Combine(::testing::Range(0, 10), ::testing::Range(0, 2)),
                         [](const auto& info) {
                           // Test names must be unique, so both parameters go in: (0, 1) becomes
                           // Level1Landscape.
                           return "Level" + std::to_string(std::get<0>(info.param) + 1) +
                                  kWindows[std::get<1>(info.param)].name;
                         });

}  // namespace
}  // namespace content_test
