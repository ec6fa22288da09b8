#pragma once
// Fixture for tests that run the game program headless on the real assets of assets/: a clean
// runtime and asset registry, a temporary data directory, and the build indexes of the scenes
// opened, in order.
#include <algorithm>
#include <string>
#include <vector>

#include "GameApp.h"
#include "GameOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/AssetRegistry.h"
#include "engine/services/Analytics.h"
#include "engine/tween/Tween.h"
#include "game/level/LossUI.h"
#include "game/spine/GameManager.h"
#include "tests/engine/HeadlessWorld.h"
#include "tests/engine/services/TempDataDir.h"

class HeadlessGame : public HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    engine::Analytics::Shutdown();
    engine::Tween::KillAll();
    engine::AssetRegistry::UnloadAll();
    engine::SceneManager::SetLoader(nullptr);
    engine::SceneManager::LoadBuildSettings();
    key_ = &loaded;
    engine::SceneManager::sceneLoaded().Add(
        key_, [this](engine::Scene* s) { loaded.push_back(s->buildIndex()); });
  }
  void TearDown() override {
    engine::SceneManager::sceneLoaded().Remove(key_);
    HeadlessWorld::TearDown();
    engine::Tween::KillAll();
    engine::Analytics::Shutdown();
  }
  GameOptions Options(int frames) {
    GameOptions o;
    o.headless = true;
    o.frames = frames;
    o.dataDir = data.path;
    return o;
  }
  std::string saveFile() const { return data.path + "/SaveGame/data.bin"; }
  // Frames of dt() until the manager reaches level `target` or `seconds` of game time have
  // passed. Returns the levels played, in order (the target last when it was reached); a level
  // lost on the way fails the test and ends the play.
  template <class Dt> std::vector<int> PlayUntilLevel(int target, Dt dt, double seconds) {
    std::vector<int> played;
    while (engine::Time::time() < seconds) {
      Step(dt());
      GameManager* gm = GameManager::Instance();
      if (!gm) {
        ADD_FAILURE() << "no game manager";
        break;
      }
      auto* loss = engine::FindObjectOfType<LossUI>(true);
      if (loss && loss->panel && loss->panel->activeInHierarchy()) {
        ADD_FAILURE() << "the bot lost level " << gm->currentLevel;
        break;
      }
      if (played.empty() || played.back() != gm->currentLevel) played.push_back(gm->currentLevel);
      if (gm->currentLevel == target) break;
    }
    return played;
  }
  // How often the scene of `buildIndex` was opened.
  int Loads(int buildIndex) const {
    return static_cast<int>(std::count(loaded.begin(), loaded.end(), buildIndex));
  }

  glyphroll_test::TempDataDir data;
  std::vector<int> loaded;  // build indexes of the scenes opened, in order
  const void* key_ = nullptr;
};
