#include "GameApp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <utility>

#include "AppControls.h"
#include "AutoplayBot.h"
#include "GameTypes.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/UiRenderer.h"
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/backend/DynamicResolution.h"
#include "engine/backend/WebAudio.h"
#include "engine/backend/WebCanvasContext.h"
#include "engine/backend/WebInput.h"
#include "engine/backend/WebStorage.h"
#include "engine/services/Files.h"
#include "engine/services/PlayerPrefs.h"
#else
#include "engine/backend/EglOffscreenContext.h"
#include "engine/backend/SdlAudio.h"
#include "engine/backend/SdlHaptics.h"
#include "engine/backend/SdlWindowContext.h"
#endif
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneFile.h"
#include "engine/services/Application.h"
#include "engine/services/LogFile.h"
#include "game/spine/GameManager.h"
#include "game/spine/Preloader.h"
#include "glyphs/drawing/GlyphRecorder.h"

GameApp::GameApp(GameOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() { Shutdown(); }

std::string GameApp::Start() {
  started_ = true;
  if (!options_.dataDir.empty()) engine::Application::SetPersistentDataPath(options_.dataDir);
  // The one report of a data directory that cannot be used; the game goes on without it.
  if (std::string why; !engine::Application::persistentDataUsable(&why))
    engine::Log::Warning("glyphroll",
                         why +
                             "; playing on without keeping progress, preferences, a log file or "
                             "analytics (choose another folder with --data-dir)");
  engine::LogFile::Install();
  RegisterGameTypes();

  engine::FileError err;
  if (!engine::SceneManager::LoadBuildSettings({}, &err)) return err.ToString();
  bool loaded = false;
  if (options_.scene.empty()) {
    loaded = engine::SceneManager::LoadSceneNow(0, &err);
  } else {
    // A path on the command line is taken from the working directory when it names a file
    // there, else from the assets folder.
    std::error_code ec;
    std::string path = options_.scene;
    if (std::filesystem::is_regular_file(path, ec))
      path = std::filesystem::absolute(path, ec).string();
    loaded = engine::SceneManager::LoadSceneNow(path, &err);
  }
  if (!loaded) return err.ToString();
  if (options_.level) StartAtLevel(*options_.level);
  if (!options_.recordTo.empty())
    Orvane::GlyphRecognition::GlyphRecorder::SetOutputDir(options_.recordTo);
  CreateAppObjects();
  return {};
}

void GameApp::CreateAppObjects() {
  engine::GameObject* go = engine::GameObject::Create("App");
  controls_ = go->AddComponent<AppControls>();
  if (options_.autoplay) go->AddComponent<AutoplayBot>();
  engine::GameObject::DontDestroyOnLoad(go);
}

void GameApp::StartAtLevel(int level) {
  // The manager woke with the bootstrap scene and starts in the first frame: it opens this
  // level instead of the stored one.
  if (GameManager* gm = GameManager::Instance())
    gm->levelOnStart = level;
  else
    engine::Log::Warning("glyphroll", "--level needs the game manager; the open scene has none");
}

int GameApp::RunHeadless(int frames) {
  engine::Runtime& rt = engine::Runtime::Instance();
  for (int i = 0; i < frames && !rt.quitRequested(); ++i) rt.Step(options_.dt);
  Shutdown();
  return 0;
}

namespace {
// Renderer and UI pass for a context; null with a message when GL can't start.
struct Graphics {
  std::unique_ptr<engine::Renderer> renderer;
  engine::UiRenderer ui;
};
std::unique_ptr<Graphics> MakeGraphics(std::string* error) {
  auto g = std::make_unique<Graphics>();
  g->renderer = engine::Renderer::Create(error);
  if (!g->renderer || !g->ui.Init(error)) return nullptr;
  g->ui.AttachTo(*g->renderer);
  return g;
}

// A level is fully loaded once the manager left LOADING and the loading screen has faded out;
// a scene opened on its own is loaded after its first frames.
bool FullyLoaded(int frame) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return frame >= 3;
  if (gm->currentState == GameState::LOADING || gm->currentState == GameState::MAIN_MENU)
    return false;
  Preloader* pre = gm->loadingScreen.get();
  return !pre || !pre->loadingScreenPanel || !pre->loadingScreenPanel->activeInHierarchy();
}
}  // namespace

#ifdef __EMSCRIPTEN__
namespace {
// What the page's frames need; it lives as long as the page.
struct BrowserLoop {
  GameApp* app = nullptr;
  std::unique_ptr<engine::WebCanvasContext> canvas;
  std::unique_ptr<engine::WebInput> input;
  std::unique_ptr<engine::WebAudio> audio;
  std::unique_ptr<Graphics> gfx;
  engine::DynamicResolution resolution;
  double lastMs = 0;
  bool levelShown = false;
};

void BrowserFrame(void* arg) {
  auto* loop = static_cast<BrowserLoop*>(arg);
  engine::Runtime& rt = engine::Runtime::Instance();
  if (rt.quitRequested()) {
    emscripten_cancel_main_loop();
    loop->app->Shutdown();
    engine::WebStorage::Sync();
    return;
  }
  const double now = emscripten_get_now();
  // A tab in the background gets no frames: coming back must not fling the balls along.
  const float dt =
      std::clamp(static_cast<float>((now - loop->lastMs) / 1000.0), 1.0f / 1000.0f, 0.1f);
  // A device too slow for every pixel of its screen draws fewer (the browser scales them up).
  if (loop->resolution.AddFrame((now - loop->lastMs) / 1000.0)) {
    loop->canvas->SetResolutionScale(loop->resolution.scale());
    loop->canvas->RefreshSize();
  }
  loop->lastMs = now;
  rt.Step(dt);
  // For the page: what one frame costs the game itself (logic and GL calls), milliseconds.
  EM_ASM({ Module["stepMs"] = performance.now() - $0; }, now);
  if (!loop->levelShown && FullyLoaded(static_cast<int>(engine::Time::frameCount()))) {
    loop->levelShown = true;
    // For the page: when the first frame of the level (the loading screen gone) was drawn.
    EM_ASM({ Module["levelShownMs"] = performance.now(); });
  }
}
}  // namespace

int GameApp::RunBrowser() {
  std::string error;
  auto canvas = engine::WebCanvasContext::Create("#canvas", &error);
  auto gfx = canvas ? MakeGraphics(&error) : nullptr;
  if (!gfx) {
    engine::Log::Error("glyphroll", error);
    Shutdown();
    return 1;
  }
  auto* loop = new BrowserLoop;
  loop->app = this;
  loop->canvas = std::move(canvas);
  loop->gfx = std::move(gfx);
  loop->input = std::make_unique<engine::WebInput>(*loop->canvas);
  loop->audio = engine::WebAudio::Open();
  // Never fewer pixels than CSS pixels: below that even text stops being legible.
  engine::DynamicResolution::Settings resolution;
  resolution.minScale = 1.0 / std::max(1.0, emscripten_get_device_pixel_ratio());
  loop->resolution = engine::DynamicResolution(resolution);
  // Every save lands in IndexedDB at once; preferences, kept in memory until saved, go when the
  // page is hidden (a phone may close a hidden tab without telling it).
  engine::SetAfterWriteHook([](const std::string&) { engine::WebStorage::Sync(); });
  loop->input->onVisibilityChanged = [](bool hidden) {
    if (!hidden) return;
    engine::PlayerPrefs::Save();
    engine::WebStorage::Sync();
  };
  if (controls_)
    controls_->onOverlayChanged = [r = loop->gfx->renderer.get()](bool on) { r->showGizmos = on; };
  loop->input->AttachToRuntime();
  loop->gfx->renderer->AttachToRuntime(*loop->canvas);
  loop->lastMs = emscripten_get_now();
  emscripten_set_main_loop_arg(BrowserFrame, loop, 0, EM_FALSE);
  return 0;
}
#else
int GameApp::RunWindow() {
  // An invisible window would run the game unseen for ever; say so and play headless instead.
  if (std::string why = engine::SdlWindowContext::WhyNoDisplay(); !why.empty()) {
    engine::Log::Warning("glyphroll",
                         "no display found (" + why + "): running headless for " +
                             std::to_string(options_.frames) +
                             " frames; pass --headless --frames N to choose, or run on a desktop");
    return RunHeadless(options_.frames);
  }
  engine::WindowOptions wo;
  wo.width = options_.width;
  wo.height = options_.height;
  wo.fullscreen = options_.fullscreen;
  std::string error;
  auto window = engine::SdlWindowContext::Create(wo, &error);
  if (!window) {
    engine::Log::Error("glyphroll", "cannot open a window: " + error +
                                        " (use --headless or --screenshot without a display)");
    Shutdown();
    return 1;
  }
  auto gfx = MakeGraphics(&error);
  if (!gfx) {
    engine::Log::Error("glyphroll", error);
    Shutdown();
    return 1;
  }
  if (controls_)
    controls_->onOverlayChanged = [r = gfx->renderer.get()](bool on) { r->showGizmos = on; };
  window->AttachToRuntime();
  gfx->renderer->AttachToRuntime(*window);
  // No audio device (or nothing that vibrates) leaves the game silent (or still), not broken.
  std::string why;
  auto audio = engine::SdlAudio::Open(&why);
  if (!audio) engine::Log::Info("glyphroll", "sound is off: " + why);
  auto haptics = engine::SdlHaptics::Open(&why);
  engine::Runtime& rt = engine::Runtime::Instance();
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (!rt.quitRequested()) {
    auto now = Clock::now();
    // A stall (window dragged, debugger) must not fling the balls along the track.
    float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 1.0f / 1000.0f, 0.1f);
    last = now;
    rt.Step(dt);
  }
  Shutdown();
  gfx->renderer->DetachFromRuntime();
  window->DetachFromRuntime();
  return 0;
}

int GameApp::RunScreenshot(const std::string& path) {
  std::string error;
  auto context = engine::EglOffscreenContext::Create(options_.width, options_.height, &error);
  auto gfx = context ? MakeGraphics(&error) : nullptr;
  if (!gfx) {
    engine::Log::Error("glyphroll", "offscreen rendering failed: " + error);
    Shutdown();
    return 1;
  }
  gfx->renderer->AttachToRuntime(*context, false);
  engine::Runtime& rt = engine::Runtime::Instance();
  // Frame N is taken whatever N is; only the wait for loading has a limit: a level that has not
  // loaded after 20 s of game time never will.
  constexpr float kMaxLoadSeconds = 20;
  const long maxLoadFrames = static_cast<long>(std::ceil(kMaxLoadSeconds / options_.dt));
  long frame = 0;
  bool ready = false;
  while (!rt.quitRequested() && (options_.framesGiven || frame < maxLoadFrames)) {
    rt.Step(options_.dt);
    ++frame;
    if (options_.framesGiven ? frame >= options_.frames : FullyLoaded(static_cast<int>(frame))) {
      ready = true;
      break;
    }
  }
  gfx->renderer->DetachFromRuntime();
  int code = 0;
  if (!ready && options_.framesGiven) {
    engine::Log::Error("glyphroll", "the game quit at frame " + std::to_string(frame) +
                                        ", before frame " + std::to_string(options_.frames));
    code = 1;
  } else if (!ready) {
    engine::Log::Error("glyphroll", "the scene did not finish loading within " +
                                        std::to_string(maxLoadFrames) + " frames (" +
                                        std::to_string(static_cast<int>(kMaxLoadSeconds)) + " s)");
    code = 1;
  } else if (!context->ReadPixels().WritePng(path, &error)) {
    engine::Log::Error("glyphroll", error);
    code = 1;
  } else {
    engine::Log::Info("glyphroll", "wrote " + path + " (frame " + std::to_string(frame) + ")");
  }
  Shutdown();
  return code;
}
#endif

void GameApp::Shutdown() {
  if (!started_ || shutDown_) return;
  shutDown_ = true;
  engine::Runtime::Instance().Quit();
  engine::SceneManager::CloseAll();
}
