// The game program run headless on the real bootstrap and level scenes of assets/.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "GameApp.h"
#include "GameOptions.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/AssetRegistry.h"
#include "engine/services/Analytics.h"
#include "engine/tween/Tween.h"
#include "game/spine/DataSerializer.h"
#include "game/spine/GameManager.h"
#include "tests/app/HeadlessGame.h"
#include "tests/engine/HeadlessWorld.h"
#include "tests/engine/services/TempDataDir.h"

namespace fs = std::filesystem;

TEST_F(HeadlessGame, FirstRunOnAnEmptyDataDirSavesTheDefaultRecord) {
  GameApp app(Options(30));
  ASSERT_EQ(app.Start(), "");
  EXPECT_EQ(app.RunHeadless(30), 0);

  EXPECT_EQ(loaded, (std::vector<int>{0, 1}));
  ASSERT_TRUE(fs::exists(saveFile()));
  EXPECT_EQ(glyphroll_test::ReadBytes(saveFile()), PlayerData::GetDefaultPlayerData().ToBytes());
  std::string events = glyphroll_test::ReadText(data.path + "/analytics.jsonl");
  EXPECT_NE(events.find("\"status\":\"start\",\"name\":\"Level 0\""), std::string::npos) << events;
}

TEST_F(HeadlessGame, StoredLevelFiveStartsInSceneSix) {
  PlayerData saved;
  saved.lastPlayedMapNumber = 5;
  saved.isTutorialShown = true;
  fs::create_directories(data.path + "/SaveGame");
  glyphroll_test::WriteBytes(saveFile(), saved.ToBytes());

  GameApp app(Options(10));
  ASSERT_EQ(app.Start(), "");
  app.RunHeadless(10);
  EXPECT_EQ(loaded, (std::vector<int>{0, 6}));
  EXPECT_EQ(glyphroll_test::ReadBytes(saveFile()), saved.ToBytes())
      << "the record survives the run unchanged";
}

TEST_F(HeadlessGame, LevelOptionJumpsThroughTheManagerAndIsSavedAtQuit) {
  GameOptions o = Options(5);
  o.level = 11;
  GameApp app(o);
  ASSERT_EQ(app.Start(), "");
  app.RunHeadless(5);
  EXPECT_EQ(loaded, (std::vector<int>{0, 5})) << "only the chosen level's scene opens";
  std::optional<PlayerData> stored = DataSerializer::Instance().Load("data");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->lastPlayedMapNumber, 11);
}

TEST_F(HeadlessGame, EveryLevelSceneOfTheBuildLoads) {
  GameApp app(Options(0));
  ASSERT_EQ(app.Start(), "");
  ASSERT_EQ(engine::SceneManager::sceneCountInBuildSettings(), 11);
  for (int i = 1; i <= 10; ++i) {
    ASSERT_EQ(engine::SceneManager::LoadSceneNow(i), "") << "scene " << i;
    EXPECT_NE(engine::FindObjectOfType<engine::Camera>(), nullptr) << "scene " << i;
  }
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr) << "the manager survives level loads";
  EXPECT_GE(gm->glyphColors.size(), 18u);
  ASSERT_TRUE(gm->dynamicPallete);
  EXPECT_GE(gm->dynamicPallete->palletes.size(), 5u);
  for (auto& p : gm->dynamicPallete->palletes) EXPECT_TRUE(p);
  ASSERT_TRUE(gm->loadingScreen);

  // The real palettes paint the real materials and the level's camera.
  gm->currentLevel = 8;
  gm->LevelFinishedLoading();
  DynamicPallete* dp = gm->dynamicPallete;
  ColorPallete* p = dp->GetCurrentPallete();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(dp->currentNumber, 8 % static_cast<int>(dp->palletes.size()));
  ASSERT_TRUE(dp->ballMat);
  EXPECT_EQ(dp->ballMat->GetColor("_Color"), p->BallColor);
  EXPECT_EQ(dp->trackMat->GetColor("_EmissionColor"), p->TrackColorEmission);
  ASSERT_NE(engine::Camera::main(), nullptr);
  EXPECT_EQ(engine::Camera::main()->backgroundColor, p->BackgroundColor);
  app.Shutdown();
}

TEST(GameOptionsParsing, AcceptsTheOptionsAndRefusesTheRest) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    const char* why;
  } cases[] = {
      {{"--headless", "--frames", "12", "--data-dir", "/tmp/x", "--level", "3", "--scene",
        "scenes/Level2.json"},
       true,
       "all options"},
      {{"--help"}, true, "help"},
      {{"--fast"}, false, "unknown option"},
      {{"--frames"}, false, "missing value"},
      {{"--frames", "ten"}, false, "not a number"},
      {{"--frames", "-1"}, false, "negative frames"},
      {{"--level", "-2"}, false, "negative level"},
      {{"--level", "3x"}, false, "trailing garbage"},
      {{"--data-dir", ""}, false, "empty directory"},
  };
  for (const Case& c : cases) {
    GameOptions o;
    std::string err = ParseGameOptions(c.args, &o);
    EXPECT_EQ(err.empty(), c.ok) << c.why << ": " << err;
  }
  GameOptions o;
  ASSERT_EQ(ParseGameOptions(cases[0].args, &o), "");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 12);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.level, 3);
  EXPECT_EQ(o.scene, "scenes/Level2.json");
}
