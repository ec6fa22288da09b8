#pragma once
// Fixture for the level components: a headless runtime whose assets come from the test level's
// own asset folder (tests/data/level), with the test level scene opened on its own or through a
// game manager. Drawings are dragged onto the drawing panel through the UI event system, one
// frame per pointer move, exactly as the backend feeds the mouse.
//
// The test level: a track of two straight pieces, (0,0,0) -> (6,0,0) -> (6,0,6), 12 long; three
// balls rolling at 1.5 per second, 1 apart; the glyphs "MGlyph", "MGlyph2", "Glyph_Horizontal";
// a 500 x 500 drawing panel whose centre is at (640, 300) on a 1280 x 720 screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/AssetRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneFile.h"
#include "engine/services/Analytics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "game/GameComponents.h"
#include "game/level/GameplayUI.h"
#include "game/level/GlyphBall.h"
#include "game/level/GlyphCastIndicator.h"
#include "game/level/GlyphDestroyer.h"
#include "game/level/LevelRandom.h"
#include "game/level/LossUI.h"
#include "game/level/MoveBalls.h"
#include "game/level/Tutorial.h"
#include "game/level/WinUI.h"
#include "game/level/WizardController.h"
#include "game/spine/BusCounter.h"
#include "game/spine/EventManager.h"
#include "game/spine/GameManager.h"
#include "glyphs/GlyphSet.h"
#include "glyphs/drawing/GlyphComponents.h"
#include "glyphs/drawing/GlyphDrawInput.h"
#include "splines/SplineComponents.h"
#include "tests/engine/HeadlessWorld.h"
#include "tests/engine/services/TempDataDir.h"

namespace level_test {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Orvane::GlyphRecognition::Glyph;
using Orvane::GlyphRecognition::GlyphDrawInput;
using Orvane::GlyphRecognition::GlyphMatch;
using Orvane::GlyphRecognition::GlyphMatchPtr;
using Orvane::GlyphRecognition::GlyphPtr;

inline void RegisterTypes() {
  engine::RegisterRenderComponents();  // again after each test emptied the asset registry
  engine::RegisterUiComponents();
  Tarnwick::RegisterSplineComponents();
  Orvane::GlyphRecognition::RegisterGlyphComponents();
  RegisterGameComponents();
  engine::SceneFile::Install();
}

class LevelWorld : public HeadlessWorld {
 protected:
  static constexpr const char* kLevelScene = "scenes/TestLevel.json";
  static constexpr const char* kBootstrapScene = "scenes/Bootstrap.json";
  static constexpr float kPixelsPerUnit = 400;  // 0.8 of the 500-pixel panel
  static constexpr Vector2 kPanelCentre{640, 300};

  void SetUp() override {
    HeadlessWorld::SetUp();
    dataDir = std::make_unique<glyphroll_test::TempDataDir>();
    RegisterTypes();
    engine::AssetPaths::SetRoot(GLYPHROLL_TEST_DATA_DIR "/level");
    engine::Input::SetScreenSize({1280, 720});
    engine::Tween::KillAll();
    engine::RenderSettings::Reset();
    engine::Analytics::Shutdown();
    MoveBalls::hasTargets = false;
    LevelRandom::Shared().Seed(0);
  }
  void TearDown() override {
    HeadlessWorld::TearDown();
    engine::EventSystem::current().Reset();
    engine::Tween::KillAll();
    engine::AssetRegistry::UnloadAll();
    engine::Prefab::ClearCache();
    engine::SceneManager::SetBuildScenes({});
    engine::Analytics::Shutdown();
    engine::AssetPaths::SetRoot(GLYPHROLL_ASSETS_DIR);
    dataDir.reset();
  }

  // The test level on its own (no game manager). `configure` runs after the scene woke and
  // before anything started, so it can change the scene's settings.
  void OpenLevel(const std::function<void()>& configure = {}) {
    engine::FileError error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(kLevelScene, &error)) << error.ToString();
    if (configure) configure();
  }

  // A game manager that never starts (so it loads nothing), as a bootstrap scene would leave it,
  // with eighteen distinct glyph colours and the given level and progress.
  GameManager* IdleManager(int level, bool tutorialShown = true) {
    engine::Scene* keep = engine::SceneManager::CreateScene("Bootstrap", true);
    GameObject* go = GameObject::Create("GameManager", keep);
    GameManager* gm;
    {
      engine::LifecycleBatch batch;
      gm = go->AddComponent<GameManager>();
      for (int i = 0; i < 18; ++i)
        gm->glyphColors.push_back(engine::Color(i / 17.0f, 0.5f, 1 - i / 17.0f, 1));
    }
    gm->SetEnabled(false);  // no Start: the test opens the level itself
    gm->currentLevel = level;
    gm->progress.lastPlayedMapNumber = level;
    gm->progress.isTutorialShown = tutorialShown;
    return gm;
  }

  // The real start-up: the test bootstrap at build index 0, the test level at every level index.
  void BootThroughManager() {
    std::vector<std::string> build = {kBootstrapScene};
    for (int i = 1; i <= 10; ++i) build.push_back(kLevelScene);
    engine::SceneManager::SetBuildScenes(build);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
    Step();  // the manager starts and asks for the level scene, loaded after the frame
  }

  MoveBalls* Chain() const { return engine::FindObjectOfType<MoveBalls>(); }
  WizardController* Wizard() const { return engine::FindObjectOfType<WizardController>(); }
  GlyphDrawInput* DrawInput() const { return engine::FindObjectOfType<GlyphDrawInput>(); }
  template <class T> T* Find() const { return engine::FindObjectOfType<T>(true); }
  GameObject* Named(const std::string& name) const {
    for (GameObject* go : engine::SceneManager::AllObjects())
      if (go->name == name) return go;
    return nullptr;
  }
  std::vector<std::string> BallGlyphs() const {
    std::vector<std::string> out;
    for (auto& b : Chain()->ballList) out.push_back(b->targetGlyph ? b->targetGlyph->name : "");
    return out;
  }
  // The level's own glyph of that name.
  GlyphPtr SetGlyph(const std::string& name) const {
    for (const GlyphPtr& g : Chain()->glyphSet->glyphs)
      if (g && g->name == name) return g;
    return nullptr;
  }

  // One frame with the left button at `units` (drawing units from the panel's centre).
  void Pointer(Vector2 units, bool down) {
    engine::EventSystem::InjectPointer(-1, kPanelCentre + units * kPixelsPerUnit, down);
    Step();
  }
  // Drags each stroke (press, move through its points, release); the release of the last one
  // casts the drawing.
  void Draw(const std::vector<std::vector<Vector2>>& strokes) {
    for (const auto& s : strokes) {
      for (const Vector2& p : s) Pointer(p, true);
      Pointer(s.back(), false);
    }
  }
  void DrawGlyph(const Glyph& glyph) {
    std::vector<std::vector<Vector2>> strokes;
    for (const auto& s : glyph.strokes) strokes.push_back(s->points);
    Draw(strokes);
  }

  std::unique_ptr<glyphroll_test::TempDataDir> dataDir;
};

}  // namespace level_test
