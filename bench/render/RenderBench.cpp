// Frame time of the forward renderer offscreen at 1280×720 (llvmpipe without a GPU): 100 lit
// spheres of 480 triangles each, plus a screen of UI quads drawn from the UI pass.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/render/LitSpheres.h"
#include "engine/backend/EglOffscreenContext.h"
#include "engine/backend/QuadBatch.h"
#include "engine/backend/Renderer.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

void BM_HundredLitSpheres(benchmark::State& state) {
  const int uiQuads = static_cast<int>(state.range(0));
  std::string error;
  auto ctx = EglOffscreenContext::Create(1280, 720, &error);
  auto renderer = ctx ? Renderer::Create(&error) : nullptr;
  QuadBatch quads;
  if (!renderer || !quads.Init(&error)) {
    state.SkipWithError(("offscreen GL did not start: " + error).c_str());
    return;
  }
  Runtime::Instance().Reset();
  SceneManager::CreateScene("Bench");
  const auto spheres = bench::BuildLitSpheres();
  renderer->SetUiPass([&](int w, int h) {
    quads.Begin(w, h);
    for (int q = 0; q < uiQuads; ++q)
      quads.AddQuad({static_cast<float>(q % 20) * 60.0f + 10,
                     static_cast<float>(q / 20) * 40.0f + 10, 50, 30},
                    Color(1, 1, 1, 0.5f));
    quads.End(renderer->resources());
  });
  for (auto _ : state) {
    renderer->Render(*ctx);
    ctx->Present();  // glFinish: the frame is really drawn
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["triangles"] = renderer->stats().triangles;
  state.counters["drawCalls"] = renderer->stats().drawCalls;
  state.SetLabel(ctx->deviceName());
  renderer.reset();
  Runtime::Instance().Reset();
}
BENCHMARK(BM_HundredLitSpheres)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
