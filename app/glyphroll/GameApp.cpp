#include "GameApp.h"

#include <filesystem>
#include <utility>

#include "EngineTypes.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "game/GameManager.h"
#include "glyphs/GlyphComponents.h"
#include "splines/SplineComponents.h"

GameApp::GameApp(GameOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() { Shutdown(); }

std::string GameApp::Start() {
  started_ = true;
  if (!options_.dataDir.empty()) engine::Application::SetPersistentDataPath(options_.dataDir);
  engine::Log::InstallAsDebugSink();
  RegisterEngineTypesUsedByTheGame();
  Orvane::GlyphRecognition::RegisterGlyphComponents();
  Tarnwick::RegisterSplineComponents();
  RegisterGameComponents();
  engine::SceneFile::Install();

  if (std::string err = engine::SceneManager::LoadBuildSettings(); !err.empty()) return err;
  std::string err;
  if (options_.scene.empty()) {
    err = engine::SceneManager::LoadSceneNow(0);
  } else {
    // A path on the command line is taken from the working directory when it names a file
    // there, else from the assets folder.
    std::error_code ec;
    std::string path = options_.scene;
    if (std::filesystem::is_regular_file(path, ec)) path = std::filesystem::absolute(path, ec).string();
    err = engine::SceneManager::LoadSceneNow(path);
  }
  if (!err.empty()) return err;
  if (options_.level) JumpToLevelOnFirstFrame(*options_.level);
  return {};
}

void GameApp::JumpToLevelOnFirstFrame(int level) {
  // The manager starts (and asks for the stored level's scene) in the first frame; the jump
  // replaces that request before the frame ends, so only the chosen level's scene opens.
  static const char kKey = 0;
  engine::Runtime::Instance().AddHook(engine::Runtime::Phase::LateUpdate, &kKey, [level] {
    engine::Runtime::Instance().RemoveHook(engine::Runtime::Phase::LateUpdate, &kKey);
    if (GameManager* gm = GameManager::Instance())
      gm->LoadLevelNumber(level);
    else
      engine::Log::Warning("glyphroll: --level needs the game manager; the open scene has none");
  });
}

int GameApp::RunHeadless(int frames) {
  engine::Runtime& rt = engine::Runtime::Instance();
  for (int i = 0; i < frames && !rt.quitRequested() && !engine::Application::isQuitRequested(); ++i)
    rt.Step(kHeadlessStep);
  Shutdown();
  return 0;
}

void GameApp::Shutdown() {
  if (!started_ || shutDown_) return;
  shutDown_ = true;
  engine::Runtime::Instance().Quit();
  engine::Application::RunQuitHooks();
  engine::SceneManager::CloseAll();
}
