#pragma once
// Fixture for the shipped content: the game program started as the player starts it (the real
// bootstrap, the real level scenes of assets/, every registration the program makes), a
// temporary data directory holding the progress to start from, and a portrait screen. Levels
// are opened through the game manager, so palettes, the loading screen and the level number
// are those of a real run.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameApp.h"
#include "GameOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/AssetRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/services/Analytics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/level/GlyphBall.h"
#include "game/level/MoveBalls.h"
#include "game/spine/BusCounter.h"
#include "game/spine/EventManager.h"
#include "game/spine/GameManager.h"
#include "game/spine/PlayerData.h"
#include "glyphs/GlyphSet.h"
#include "glyphs/drawing/GlyphDrawInput.h"
#include "tests/engine/HeadlessWorld.h"
#include "tests/engine/services/TempDataDir.h"
#include "tests/game/content/DrawingVariations.h"

namespace content_test {

// Levels 0 to 9 open scenes 1 to 10; later levels repeat scenes 4 to 10.
inline int SceneOfLevel(int level) { return level < 3 ? level + 1 : 4 + (level - 3) % 7; }

class ContentWorld : public HeadlessWorld {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    HeadlessWorld::SetUp();
    engine::Analytics::Shutdown();
    engine::Tween::KillAll();
    engine::AssetRegistry::UnloadAll();
    engine::Prefab::ClearCache();
    engine::SceneManager::SetLoader(nullptr);
    MoveBalls::hasTargets = false;
  }
  void TearDown() override {
    if (app) app->Shutdown();
    app.reset();
    HeadlessWorld::TearDown();
    engine::EventSystem::current().Reset();
    engine::Tween::KillAll();
    engine::Analytics::Shutdown();
  }

  // Starts the program at `level` with the given progress and runs it until the level plays
  // (the manager in GAMEPLAY, the loading screen gone). `screen` is the window size.
  void Play(int level, bool tutorialShown = true, engine::Vector2 screen = {540, 960}) {
    PlayerData saved;
    saved.lastPlayedMapNumber = level;
    saved.isTutorialShown = tutorialShown;
    std::filesystem::create_directories(data.path + "/SaveGame");
    glyphroll_test::WriteBytes(data.path + "/SaveGame/data.bin", saved.ToBytes());

    GameOptions o;
    o.headless = true;
    o.dataDir = data.path;
    app = std::make_unique<GameApp>(o);
    ASSERT_EQ(app->Start(), "");
    engine::Input::SetScreenSize(screen);
    bool playing = StepUntil(
        [] {
          GameManager* gm = GameManager::Instance();
          return gm && gm->currentState == GameState::GAMEPLAY &&
                 engine::FindObjectOfType<MoveBalls>();
        },
        600, kFrame);
    ASSERT_TRUE(playing) << "level " << level << " never started";
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), SceneOfLevel(level));
  }

  static MoveBalls* Chain() { return engine::FindObjectOfType<MoveBalls>(); }
  static Orvane::GlyphRecognition::GlyphDrawInput* DrawInput() {
    return engine::FindObjectOfType<Orvane::GlyphRecognition::GlyphDrawInput>();
  }

  // Screen rectangle of a UI object on an overlay canvas (its world space is the screen).
  static bool ScreenRect(engine::GameObject* go, engine::Vector2& min, engine::Vector2& max) {
    const engine::Rect r = engine::RectTransformUtility::ScreenRect(go);
    min = r.min();
    max = r.max();
    return r.width > 0 && r.height > 0;
  }

  // One frame with the left button at `screen`.
  void Pointer(engine::Vector2 screen, bool down) {
    engine::EventSystem::InjectPointer(-1, screen, down);
    Step(kFrame);
  }

  // Drags the glyph's strokes across the level's drawing panel as a finger moving
  // `unitsPerSecond` drawing units a second, one pointer position per frame; the release of the
  // last stroke casts.
  void DrawOnPanel(const Glyph& glyph, const DrawingStyle& style, std::mt19937& rng,
                   float unitsPerSecond) {
    auto* input = DrawInput();
    ASSERT_NE(input, nullptr);
    engine::Vector2 min, max;
    ASSERT_TRUE(ScreenRect(input->gameObject(), min, max));
    engine::Vector2 centre = (min + max) * 0.5f, unit = (max - min) * input->normalizedGlyphSize;
    auto toScreen = [&](engine::Vector2 p) {
      return engine::Vector2{centre.x + p.x * unit.x, centre.y + p.y * unit.y};
    };
    for (const auto& stroke : Shape(glyph, style, rng)) {
      for (const engine::Vector2& p : PointerPath(stroke, unitsPerSecond * kFrame))
        Pointer(toScreen(p), true);
      Pointer(toScreen(stroke.back()), false);
    }
  }

  // Presses a button on an overlay canvas: press and release over its centre.
  void Press(engine::GameObject* button) {
    engine::Vector2 min, max;
    ASSERT_TRUE(ScreenRect(button, min, max)) << (button ? button->name : "no button");
    engine::Vector2 c = (min + max) * 0.5f;
    Pointer(c, false);
    Pointer(c, true);
    Pointer(c, false);
  }

  glyphroll_test::TempDataDir data;
  std::unique_ptr<GameApp> app;
};

}  // namespace content_test
