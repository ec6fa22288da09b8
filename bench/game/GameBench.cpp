// The shipped game's frame costs: a headless frame of a level (simulation only), a rendered
// frame at 1280x720 on the offscreen context, the time from the finger's release to the cast
// event, and the resident memory of a running game.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "AutoplayBot.h"
#include "GameApp.h"
#include "engine/backend/EglOffscreenContext.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/UiRenderer.h"
#include "engine/core/Engine.h"
#include "engine/services/LogFile.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/level/MoveBalls.h"
#include "game/spine/GameManager.h"
#include "glyphs/drawing/GlyphDrawInput.h"

namespace {
using Clock = std::chrono::steady_clock;
using Orvane::GlyphRecognition::GlyphDrawInput;
using Orvane::GlyphRecognition::GlyphMatchPtr;

std::string TempDataDir() {
  auto dir =
      std::filesystem::temp_directory_path() / ("glyphroll-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir.string();
}

// A game started at `level` and played until its balls roll (the loading screen gone).
std::unique_ptr<GameApp> StartLevel(int level, bool autoplay) {
  engine::Runtime::Instance().Reset();
  engine::LogFile::SetStderrEnabled(false);
  GameOptions o;
  o.headless = true;
  o.autoplay = autoplay;
  o.level = level;
  o.dataDir = TempDataDir();
  auto app = std::make_unique<GameApp>(o);
  if (!app->Start().empty()) return nullptr;
  for (int i = 0; i < 600; ++i) {
    engine::Runtime::Instance().Step(GameApp::kHeadlessStep);
    GameManager* gm = GameManager::Instance();
    if (gm && gm->currentLevel == level && gm->currentState == GameState::GAMEPLAY && i > 60) break;
  }
  return app;
}

long ResidentKiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// One headless frame of a level with the bot playing (balls moving, casts, projectiles).
void BM_HeadlessFrame(benchmark::State& state) {
  auto app = StartLevel(static_cast<int>(state.range(0)), true);
  if (!app) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (auto _ : state) engine::Runtime::Instance().Step(GameApp::kHeadlessStep);
  auto* chain = engine::FindObjectOfType<MoveBalls>();
  state.counters["balls"] = chain ? static_cast<double>(chain->ballList.size()) : 0;
  app->Shutdown();
}
BENCHMARK(BM_HeadlessFrame)->DenseRange(0, 10)->Unit(benchmark::kMicrosecond);

// A rendered frame (scene and UI) at 1280x720 offscreen, with the bot playing.
void BM_RenderedFrame(benchmark::State& state) {
  std::string error;
  auto context = engine::EglOffscreenContext::Create(1280, 720, &error);
  auto renderer = context ? engine::Renderer::Create(&error) : nullptr;
  engine::UiRenderer ui;
  if (!renderer || !ui.Init(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  ui.AttachTo(*renderer);
  auto app = StartLevel(static_cast<int>(state.range(0)), true);
  if (!app) {
    state.SkipWithError("the game did not start");
    return;
  }
  renderer->AttachToRuntime(*context, false);
  for (auto _ : state) {
    engine::Runtime::Instance().Step(GameApp::kHeadlessStep);
    context->ReadPixels();  // wait for the GPU work: a frame is done when it can be read
  }
  state.counters["triangles"] = renderer->stats().triangles;
  state.counters["rss_MiB"] = ResidentKiB() / 1024.0;
  renderer->DetachFromRuntime();
  app->Shutdown();
}
BENCHMARK(BM_RenderedFrame)->Arg(0)->Arg(9)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the frame the finger lifts to the cast event: the drag ends, the drawing becomes a glyph,
// it is matched against the level's set and the event is raised.
void BM_ReleaseToCast(benchmark::State& state) {
  auto app = StartLevel(static_cast<int>(state.range(0)), false);
  auto* input = engine::FindObjectOfType<GlyphDrawInput>();
  auto* chain = engine::FindObjectOfType<MoveBalls>();
  if (!app || !input || !chain) {
    state.SkipWithError("no level with a drawing panel");
    return;
  }
  engine::Vector3 c[4];
  input->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
  engine::Vector2 center{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
  engine::Vector2 unit{(c[2].x - c[0].x) * input->normalizedGlyphSize,
                       (c[2].y - c[0].y) * input->normalizedGlyphSize};
  Clock::time_point castAt;
  int key = 0;
  GlyphDrawInput::OnGlyphCastEvent.Add(&key, [&](int, GlyphMatchPtr) { castAt = Clock::now(); });
  std::mt19937 rng(7);
  auto glyph = chain->glyphSet ? chain->glyphSet->Item(0) : nullptr;
  double totalUs = 0;
  int casts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto plan = AutoplayBot::PlanDrawing(*glyph, center, unit, 2.4f / 60.0f, rng);
    // Feed everything up to the release, frame by frame.
    while (plan.size() > 2) {
      engine::EventSystem::InjectPointer(-1, plan.front().position, plan.front().down);
      plan.pop_front();
      engine::Runtime::Instance().Step(GameApp::kHeadlessStep);
    }
    engine::EventSystem::InjectPointer(-1, plan.front().position, false);
    castAt = {};
    state.ResumeTiming();
    auto released = Clock::now();
    engine::Runtime::Instance().Step(GameApp::kHeadlessStep);
    state.PauseTiming();
    if (castAt != Clock::time_point{}) {
      totalUs += std::chrono::duration<double, std::micro>(castAt - released).count();
      ++casts;
    }
    state.ResumeTiming();
  }
  GlyphDrawInput::OnGlyphCastEvent.Remove(&key);
  state.counters["release_to_cast_us"] = casts ? totalUs / casts : -1;
  app->Shutdown();
}
BENCHMARK(BM_ReleaseToCast)->Arg(9)->Iterations(30)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
