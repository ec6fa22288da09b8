// The game program run headless on the real bootstrap and level scenes of assets/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameApp.h"
#include "GameOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/AssetRegistry.h"
#include "engine/services/Analytics.h"
#include "engine/services/Application.h"
#include "engine/services/LogFile.h"
#include "engine/tween/Tween.h"
#include "game/spine/DataSerializer.h"
#include "game/spine/GameManager.h"
#include "tests/app/HeadlessGame.h"
#include "tests/engine/HeadlessWorld.h"
#include "tests/engine/services/TempDataDir.h"

namespace fs = std::filesystem;

// The whole program is started with chosen options on a temporary data folder, run for a fixed
// number of frames, and judged by what it leaves behind: the build indices of the scenes it
// opened, the bytes of the save record, the analytics lines and the log. Anything stored
// beforehand has to be written before Start. The last test needs no running game and checks the
// option parser alone.
TEST_F(HeadlessGame, FirstRunOnAnEmptyDataDirSavesTheDefaultRecord) {
  GameApp app(Options(30));
  ASSERT_EQ(app.Start(), "");
  EXPECT_EQ(app.RunHeadless(30), 0);

  // Index 0 is the bootstrap scene, so level 0 opens scene 1.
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
  // Written before the app exists, so the game finds it as if left by an earlier run.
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
  // Higher than the ten level scenes, so level and scene numbers part: level 11 opens scene 5, yet
  // 11 is what must be saved.
  o.level = 11;
  GameApp app(o);
  ASSERT_EQ(app.Start(), "");
  app.RunHeadless(5);
  EXPECT_EQ(loaded, (std::vector<int>{0, 5})) << "only the chosen level's scene opens";
  std::optional<PlayerData> stored = DataSerializer::Instance().Load("data");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->lastPlayedMapNumber, 11);
  std::string events = glyphroll_test::ReadText(data.path + "/analytics.jsonl");
  EXPECT_NE(events.find("\"name\":\"Level 11\""), std::string::npos) << events;
  // The data folder holds no record, so the stored level is the default 0; a start event for it
  // would mean it began before the jump.
  EXPECT_EQ(events.find("\"name\":\"Level 0\""), std::string::npos)
      << "no start for the stored level: " << events;
}

TEST_F(HeadlessGame, AnUnusableDataDirIsReportedOnceAndTheGamePlaysOn) {
  // A regular file where a folder is expected fails for every user, whereas a folder with its
  // write permission removed would not stop root.
  const std::string file = data.path + "/a-file";
  std::ofstream(file) << "not a folder";
  struct Case {
    std::string dir;
    const char* why;
  } cases[] = {
      {file, "a file"},
      {file + "/sub", "a folder under a file"},
      {"/proc", "a folder nobody may write in, root included"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The cases share one process, so the engine and analytics state of the previous app is
    // cleared first.
    engine::Runtime::Instance().Reset();
    engine::Analytics::Shutdown();
    std::vector<std::string> problems, lines;
    // Added before the app is created and removed after it is destroyed, so messages from start-up
    // and shutdown count too.
    int key = engine::LogFile::AddListener([&](engine::LogLevel level, const std::string& line) {
      lines.push_back(line);
      if (level != engine::LogLevel::Info) problems.push_back(line);
    });
    GameOptions o = Options(30);
    o.dataDir = c.dir;
    {
      GameApp app(o);
      ASSERT_EQ(app.Start(), "");
      EXPECT_EQ(app.RunHeadless(30), 0);
    }
    engine::LogFile::RemoveListener(key);
    // Saves and analytics both use this folder, but the player gets a single message, and it names
    // the folder.
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find(c.dir), std::string::npos) << problems[0];
    // No line may claim that events are written to a folder that can't take them.
    for (const std::string& line : lines)
      EXPECT_EQ(line.find("events go to " + c.dir), std::string::npos) << line;
  }
  // The path is shared by the whole process; this points it back at the fixture's folder after the
  // cases used others.
  engine::Application::SetPersistentDataPath(data.path);
}

TEST_F(HeadlessGame, WithoutADisplayTheWindowedGameSaysSoAndRunsHeadless) {
  // SDL would fall back to a driver whose window nobody sees and run for ever.
  struct Unset {
    std::string name, value;
    // Tells a variable that was unset from one set to an empty text, so that only the latter is
    // put back.
    bool had;
  };
  std::vector<Unset> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* v = std::getenv(name);
    // The value is copied before unsetenv, which may invalidate the pointer from getenv.
    saved.push_back({name, v ? v : "", v != nullptr});
    unsetenv(name);
  }
  std::vector<std::string> warnings;
  int key = engine::LogFile::AddListener([&](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Warning) warnings.push_back(line);
  });
  GameOptions o = Options(12);
  o.headless = false;
  GameApp app(o);
  ASSERT_EQ(app.Start(), "");
  EXPECT_EQ(app.RunWindow(), 0);
  engine::LogFile::RemoveListener(key);
  for (const Unset& u : saved)
    if (u.had) setenv(u.name.c_str(), u.value.c_str(), 1);
  // The frame limit carries over to the headless run, which is also what makes this test end.
  EXPECT_EQ(engine::Time::frameCount(), 12);
  ASSERT_FALSE(warnings.empty());
  // Only the first warning is examined, so the missing display must be reported before anything
  // else is warned about.
  EXPECT_NE(warnings[0].find("no display"), std::string::npos) << warnings[0];
}

TEST_F(HeadlessGame, EveryLevelSceneOfTheBuildLoads) {
  // No frames are run; the test loads each scene itself once Start has set up the build list.
  GameApp app(Options(0));
  ASSERT_EQ(app.Start(), "");
  ASSERT_EQ(engine::SceneManager::sceneCountInBuildSettings(), 11);
  for (int i = 1; i <= 10; ++i) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(i)) << "scene " << i;
    EXPECT_NE(engine::FindObjectOfType<engine::Camera>(), nullptr) << "scene " << i;
  }
  GameManager* gm = GameManager::Instance();
  // Fetched after ten scene loads, so a manager destroyed along with its scene would show up here.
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
      {{"--frames", "99999999999"}, false, "frames beyond the whole-number range"},
      {{"--level", "99999999999"}, false, "level beyond the whole-number range"},
      {{"--window", "99999999999x720"}, false, "window beyond the size range"},
  };
  for (const Case& c : cases) {
    // Fresh options for each case, so nothing parsed earlier can hide an error. An empty message
    // means the arguments were accepted.
    GameOptions o;
    std::string err = ParseGameOptions(c.args, &o);
    EXPECT_EQ(err.empty(), c.ok) << c.why << ": " << err;
  }
  GameOptions o;
  // Relies on the case with all options staying first in the table; the values below are the ones
  // it passes.
  ASSERT_EQ(ParseGameOptions(cases[0].args, &o), "");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 12);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.level, 3);
  EXPECT_EQ(o.scene, "scenes/Level2.json");
}
