// The shipped game played headless from an empty data directory: the autoplay bot through the
// real pointer pipeline, and an idle player.
#include <gtest/gtest.h>

#include "AutoplayBot.h"
#include "GameApp.h"
#include "engine/core/Engine.h"
#include "engine/scene/AssetRegistry.h"
#include "engine/services/Analytics.h"
#include "engine/services/Application.h"
#include "engine/tween/Tween.h"
#include "game/level/LossUI.h"
#include "game/level/MoveBalls.h"
#include "game/spine/DataSerializer.h"
#include "game/spine/GameManager.h"
#include "tests/app/HeadlessGame.h"
#include "tests/engine/HeadlessWorld.h"
#include "tests/engine/services/TempDataDir.h"

namespace {

class ShippedGame : public HeadlessGame {
 protected:
  GameOptions Options(bool autoplay) {
    GameOptions o = HeadlessGame::Options(0);
    o.autoplay = autoplay;
    return o;
  }
  static int StoredLevel() {
    auto record = DataSerializer::Instance().Load("data");
    return record ? record->lastPlayedMapNumber : -1;
  }
};

}  // namespace

TEST_F(ShippedGame, AutoplayWinsLevelsZeroToTenInOrderAndTheSaveHoldsEleven) {
  GameApp app(Options(true));
  ASSERT_EQ(app.Start(), "");
  // Generous: a level takes well under two minutes of game time.
  std::vector<int> levelsPlayed = PlayUntilLevel(
      11, [] { return GameApp::kHeadlessStep; }, 11 * 120.0);
  EXPECT_EQ(levelsPlayed, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  app.Shutdown();
  EXPECT_EQ(StoredLevel(), 11);
  // Levels 0-2 play scenes 1-3, then the cycle 4-10, and level 10 is scene 4 again.
  EXPECT_EQ(Loads(4), 2);
}

TEST_F(ShippedGame, AnIdlePlayerLosesLevelZeroAndRestartReloadsIt) {
  // A player who has seen the tutorial: on a first run the tutorial holds the balls until the
  // player destroys one, so an idle newcomer never loses.
  engine::Application::SetPersistentDataPath(data.path);
  PlayerData seen = PlayerData::GetDefaultPlayerData();
  seen.isTutorialShown = true;
  ASSERT_TRUE(DataSerializer::Instance().Save(seen, "data"));
  GameApp app(Options(true));
  ASSERT_EQ(app.Start(), "");
  auto* bot = engine::FindObjectOfType<AutoplayBot>();
  ASSERT_NE(bot, nullptr);
  bot->drawGlyphs = false;  // only presses buttons
  bool lost = false;
  for (int frame = 0; frame < 60 * 600 && Loads(1) < 2; ++frame) {
    Step(GameApp::kHeadlessStep);
    // The chain announces the loss on the bus; the loss screen shows it.
    if (auto* loss = engine::FindObjectOfType<LossUI>(true);
        loss && loss->panel && loss->panel->activeInHierarchy())
      lost = true;
  }
  EXPECT_TRUE(lost);
  EXPECT_EQ(Loads(1), 2) << "the loss screen's restart reloads scene 1";
  EXPECT_EQ(GameManager::Instance()->currentLevel, 0);
  app.Shutdown();
  EXPECT_EQ(StoredLevel(), 0);
}
