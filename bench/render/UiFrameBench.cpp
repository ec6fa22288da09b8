// Frame time of a busy screen offscreen at 1280×720 (llvmpipe without a GPU), through the real
// passes: Renderer for 100 lit spheres of 480 triangles, then UiRenderer for an overlay
// canvas of 2,000 images and a screenful of text labels. The argument is how many labels change
// their text every frame (a score, a timer), so the cost of rebuilding shows apart from drawing.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/render/LitSpheres.h"
#include "engine/backend/EglOffscreenContext.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/UiRenderer.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kImages = 2000;
constexpr int kTextRows = 30, kTextColumns = 2;  // 24 px lines, two columns of 640 px
const std::string kLine = "The quick brown fox jumps over the lazy dog 0123456789 glyph roll ";

RectTransform* PixelRect(Transform* canvas, const std::string& name, Rect r) {
  RectTransform* rt = RectTransform::Create(name, canvas);
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta({r.width, r.height});
  rt->SetAnchoredPosition({r.x, r.y});
  return rt;
}

// An overlay canvas with the images and labels; returns the labels.
std::vector<Text*> BuildBusyCanvas() {
  RectTransform* canvas = RectTransform::Create("Canvas");
  canvas->gameObject()->AddComponent<Canvas>();
  // 2,000 half-transparent tiles of 30 × 13 px, 40 columns by 50 rows: the screen covered once.
  for (int q = 0; q < kImages; ++q) {
    float x = static_cast<float>(q % 40) * 32.0f, y = static_cast<float>(q / 40) * 14.4f;
    auto* img =
        PixelRect(canvas->transform(), "Tile", {x, y, 30, 13})->gameObject()->AddComponent<Image>();
    img->SetColor(Color(static_cast<float>(q % 7) / 7.0f, 0.5f,
                        1.0f - static_cast<float>(q % 5) / 5.0f, 0.35f));
    img->raycastTarget = false;
  }
  std::vector<Text*> labels;
  // A screenful of text: 60 labels of about 70 characters, 18-unit type on 24 px lines.
  for (int r = 0; r < kTextRows; ++r)
    for (int c = 0; c < kTextColumns; ++c) {
      Rect rect{static_cast<float>(c) * 640.0f + 4, static_cast<float>(r) * 24.0f, 632, 24};
      auto* text =
          PixelRect(canvas->transform(), "Label", rect)->gameObject()->AddComponent<Text>();
      text->SetFontSize(18);
      text->SetColor(Color::white());
      text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
      text->SetText(std::to_string(r) + ":" + std::to_string(c) + " " + kLine);
      text->raycastTarget = false;
      labels.push_back(text);
    }
  return labels;
}

void BM_SpheresImagesAndText(benchmark::State& state) {
  const int changingLabels = static_cast<int>(state.range(0));
  std::string error;
  auto ctx = EglOffscreenContext::Create(kWidth, kHeight, &error);
  auto renderer = ctx ? Renderer::Create(&error) : nullptr;
  UiRenderer ui;
  if (!renderer || !ui.Init(&error)) {
    state.SkipWithError(("offscreen GL did not start: " + error).c_str());
    return;
  }
  ui.AttachTo(*renderer);
  Runtime::Instance().Reset();
  SceneManager::CreateScene("Bench");
  Input::SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});

  const auto spheres = bench::BuildLitSpheres();

  std::vector<Text*> labels = BuildBusyCanvas();

  renderer->Render(*ctx);  // first frame: glyph atlas, texture uploads, mesh builds
  ctx->Present();
  long frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < changingLabels && i < static_cast<int>(labels.size()); ++i)
      labels[static_cast<size_t>(i)]->SetText("Score " + std::to_string(frame * 7 + i) + " " +
                                              kLine);
    renderer->Render(*ctx);
    ctx->Present();  // glFinish: the frame is really drawn
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["meshTris"] = renderer->stats().triangles;
  state.counters["uiTris"] = ui.drawList().triangleCount();
  state.counters["uiDraws"] = ui.drawCalls();
  state.SetLabel(ctx->deviceName());
  renderer->SetUiPass(nullptr);
  renderer.reset();
  Runtime::Instance().Reset();
}
BENCHMARK(BM_SpheresImagesAndText)
    ->Arg(0)
    ->Arg(1)
    ->Arg(60)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

// The CPU half of the UI pass alone: layout, stale-mesh checks and gathering the draw list.
void BM_UiDrawListBuild(benchmark::State& state) {
  const int changingLabels = static_cast<int>(state.range(0));
  Runtime::Instance().Reset();
  SceneManager::CreateScene("Bench");
  Input::SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
  std::vector<Text*> labels = BuildBusyCanvas();
  UiDrawList list;
  list.Build();
  long frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < changingLabels && i < static_cast<int>(labels.size()); ++i)
      labels[static_cast<size_t>(i)]->SetText("Score " + std::to_string(frame * 7 + i) + " " +
                                              kLine);
    list.Build();
    benchmark::DoNotOptimize(list.canvases().data());
  }
  state.counters["uiTris"] = list.triangleCount();
  Runtime::Instance().Reset();
}
BENCHMARK(BM_UiDrawListBuild)->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond);
