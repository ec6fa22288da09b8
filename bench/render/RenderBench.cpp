// Frame time of the forward renderer offscreen at 1280×720 (llvmpipe without a GPU): 100 lit
// spheres of 480 triangles each, plus a screen of UI quads drawn from the UI pass.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/backend/EglOffscreenContext.h"
#include "engine/backend/QuadBatch.h"
#include "engine/backend/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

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
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->AddComponent<Camera>();
  camObj->transform()->SetPosition({0, 0, -16});
  GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetRotation(
      Quaternion::Euler(50, -30, 0));
  auto sphere = Primitives::Sphere(0.5f, 24, 11);
  Material mats[4];
  const Color colours[4] = {Color::red(), Color::green(), Color::blue(), Color::yellow()};
  for (int i = 0; i < 4; ++i) mats[i].SetColor("_Color", colours[i]);
  for (int i = 0; i < 100; ++i) {
    GameObject* go = GameObject::Create("Ball");
    go->transform()->SetPosition({static_cast<float>(i % 10) * 1.6f - 7.2f,
                                  static_cast<float>(i / 10) * 0.9f - 4.0f,
                                  static_cast<float>(i % 7)});
    go->AddComponent<MeshFilter>()->SetSharedMesh(sphere.get());
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(&mats[i % 4]);
  }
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
