/*
 * Checks the manager that carries a player through levels: which scene a level maps to, when
 * progress reaches the save file, and how game state, time scale, loading screen and analytics
 * change along the way. Most tests plant a save, call Boot(), which opens scene 0 and runs one
 * frame, and then call the manager directly. Saves take effect inside the call, while a scene load
 * waits for the next Step(), so several tests check both sides of that frame. Deleting the save
 * file before an action turns its later existence into proof of a write.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SpineWorld.h"
#include "engine/core/Input.h"

namespace fs = std::filesystem;
using spine_test::Bootstrap;
using spine_test::EventCounter;
using spine_test::SpineWorld;

namespace {

// The lines of the analytics file that carry `status` and `name`.
int CountEvents(const std::string& file, const std::string& status, const std::string& name) {
  // This is a plain text search, not a JSON parse. The patterns include the closing quote, so
  // "Level 1" does not count a line for "Level 10".
  int n = 0;
  size_t pos = 0;
  while (pos < file.size()) {
    size_t end = file.find('\n', pos);
    // A last line without a newline still counts: it ends at the file size, and the pos = end + 1
    // below then stops the loop. An empty file gives 0.
    if (end == std::string::npos) end = file.size();
    std::string line = file.substr(pos, end - pos);
    if (line.find("\"status\":\"" + status + "\"") != std::string::npos &&
        line.find("\"name\":\"" + name + "\"") != std::string::npos)
      ++n;
    pos = end + 1;
  }
  return n;
}

}  // namespace

// Levels 0 to 2 use scenes 1 to 3 once; from level 3 on the scene is 4 + (level - 3) % 7. Level 16
// gives 4 + 13 % 7 = 10, and level 17 gives 4 + 14 % 7 = 4.
TEST(LevelSceneRule, OnceOnlyScenesThenACycleOfSeven) {
  struct Case {
    int level, scene;
    const char* why;
  } cases[] = {
      {0, 1, "first level, first level scene"},
      {1, 2, "played once"},
      {2, 3, "last of the once-only levels"},
      {3, 4, "the cycle starts"},
      {9, 10, "end of the first cycle"},
      {10, 4, "back to the start of the cycle"},
      {16, 10, "end of the second cycle"},
      {17, 4, "third cycle"},
      {3 + 7 * 1000, 4, "far levels stay in the cycle"},
      {-1, 1, "a negative level plays level 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(GameManager::LevelSceneIndex(c.level), c.scene) << c.why;
}

TEST_F(SpineWorld, FirstRunStartsLevelZeroInSceneOneBehindTheLoadingScreen) {
  Bootstrap b = Boot();
  GameManager* gm = GameManager::Instance();
  ASSERT_EQ(gm, b.manager);
  EXPECT_EQ(gm->currentLevel, 0);
  EXPECT_EQ(gm->progress, PlayerData::GetDefaultPlayerData());
  EXPECT_EQ(gm->currentState, GameState::LOADING);
  EXPECT_FALSE(engine::Input::multiTouchEnabled());
  EXPECT_EQ(CountEvents(analytics(), "start", "Level 0"), 1) << analytics();
  // The loading screen is still up because only LevelFinishedLoading() takes it down, and these
  // level scenes hold nothing but a camera.
  EXPECT_TRUE(b.panel->activeSelf());
  EXPECT_EQ(b.image->color(), Preloader::kLoadingColor);
  EXPECT_EQ(activeBuildIndex(), 1);
  EXPECT_FALSE(fs::exists(saveFile())) << "starting reads the save file and writes nothing";

  // The manager and its companions survived the load and are still wired.
  EXPECT_EQ(GameManager::Instance(), b.manager);
  EXPECT_TRUE(engine::Object::IsAlive(b.preloader));
  EXPECT_TRUE(engine::Object::IsAlive(b.pallete));
}

// Level 12 lies in the second cycle: 4 + (12 - 3) % 7 = 6. The save must be planted before Boot(),
// since the manager reads it when it starts.
TEST_F(SpineWorld, StoredLevelPicksItsScene) {
  PlayerData saved;
  saved.lastPlayedMapNumber = 12;
  PlantSave(saved);
  Boot();
  EXPECT_EQ(GameManager::Instance()->currentLevel, 12);
  EXPECT_EQ(activeBuildIndex(), 6);
  EXPECT_EQ(CountEvents(analytics(), "start", "Level 12"), 1);
}

// The clamp applies to currentLevel itself, not just to the scene choice, so -4 is played as level
// 0.
TEST_F(SpineWorld, NegativeStoredLevelStartsAtLevelZero) {
  PlayerData saved;
  saved.lastPlayedMapNumber = -4;
  PlantSave(saved);
  Boot();
  EXPECT_EQ(GameManager::Instance()->currentLevel, 0);
  EXPECT_EQ(activeBuildIndex(), 1);
}

// Saving comes before the load, so quitting during the load still resumes at the new level. Level
// 2 is the last once-only level, so the step to level 3 also crosses from scene 3 into the cycle
// at scene 4.
TEST_F(SpineWorld, NextLevelStoresTheNewLevelBeforeItsSceneLoads) {
  PlayerData saved;
  saved.lastPlayedMapNumber = 2;
  saved.isTutorialShown = true;
  PlantSave(saved);
  Boot();
  GameManager* gm = GameManager::Instance();
  ASSERT_EQ(activeBuildIndex(), 3);

  gm->NextLevel();
  std::optional<PlayerData> stored = StoredRecord();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->lastPlayedMapNumber, 3);
  // The tutorial flag shows that the whole record is written and not the level number alone.
  EXPECT_TRUE(stored->isTutorialShown);
  EXPECT_EQ(activeBuildIndex(), 3) << "the load happens after the frame";
  EXPECT_EQ(gm->currentLevel, 3);
  EXPECT_EQ(gm->currentState, GameState::LOADING);
  Step();
  EXPECT_EQ(activeBuildIndex(), 4);
  EXPECT_EQ(CountEvents(analytics(), "start", "Level 3"), 1);
}

TEST_F(SpineWorld, ReloadLevelKeepsTheLevelAndWritesNothing) {
  PlayerData saved;
  saved.lastPlayedMapNumber = 4;
  PlantSave(saved);
  Boot();
  GameManager* gm = GameManager::Instance();
  // With the planted file gone, any write by ReloadLevel() would bring it back.
  fs::remove(saveFile());
  size_t loadsBefore = loads.size();

  gm->ReloadLevel();
  Step();
  // Level 4 is already in scene 5, so the active index cannot show that a reload took place; the
  // count of loads can.
  EXPECT_EQ(loads.size(), loadsBefore + 1);
  EXPECT_EQ(activeBuildIndex(), 5);
  EXPECT_EQ(gm->currentLevel, 4);
  EXPECT_EQ(gm->progress.lastPlayedMapNumber, 4);
  EXPECT_FALSE(fs::exists(saveFile()));
  // One start event comes from Boot() and one from the reload.
  EXPECT_EQ(CountEvents(analytics(), "start", "Level 4"), 2);
}

// The jump changes progress in memory, so a later save would store level 10, but the call itself
// writes nothing. Scene 4 follows from 4 + (10 - 3) % 7.
TEST_F(SpineWorld, LoadLevelNumberJumpsWithoutSaving) {
  Boot();
  GameManager* gm = GameManager::Instance();
  gm->LoadLevelNumber(10);
  EXPECT_FALSE(fs::exists(saveFile()));
  Step();
  EXPECT_EQ(gm->currentLevel, 10);
  EXPECT_EQ(gm->progress.lastPlayedMapNumber, 10);
  EXPECT_EQ(activeBuildIndex(), 4);
}

TEST_F(SpineWorld, TogglePauseTwiceFromGameplayEndsInGameplay) {
  Boot();
  GameManager* gm = GameManager::Instance();
  // Called by hand to leave LOADING. The counter is created after it, so the change into GAMEPLAY
  // is not part of the expected 2.
  gm->LevelFinishedLoading();
  ASSERT_EQ(gm->currentState, GameState::GAMEPLAY);
  EventCounter changed(GameEventType::GAME_STATE_CHANGED);

  gm->TogglePause();
  EXPECT_EQ(gm->currentState, GameState::PAUSE);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  gm->TogglePause();
  EXPECT_EQ(gm->currentState, GameState::GAMEPLAY);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(changed.count, 2);
}

// Pausing stops time, so a load begun while paused has to restore the time scale, or the next
// level would start frozen. Both the state and the scale are checked before any Step(), as
// ReloadLevel() sets them at once.
TEST_F(SpineWorld, TogglePauseWhileLoadingPausesAndTheNextLoadUnpauses) {
  Boot();
  GameManager* gm = GameManager::Instance();
  ASSERT_EQ(gm->currentState, GameState::LOADING);
  EventCounter changed(GameEventType::GAME_STATE_CHANGED);
  gm->TogglePause();
  EXPECT_EQ(gm->currentState, GameState::PAUSE);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(changed.count, 1);

  gm->ReloadLevel();
  EXPECT_EQ(gm->currentState, GameState::LOADING);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(changed.count, 1) << "entering LOADING is not announced";
}

// With five palettes, level 7 uses palette 7 % 5 = 2. The state changes inside the call, but the
// panel goes away only after the fade, for which 0.2 s is more than enough.
TEST_F(SpineWorld, LevelFinishedLoadingPaintsFadesAndEntersGameplay) {
  PlayerData saved;
  saved.lastPlayedMapNumber = 7;
  PlantSave(saved);
  Bootstrap b = Boot();
  EventCounter changed(GameEventType::GAME_STATE_CHANGED);
  b.manager->LevelFinishedLoading();
  EXPECT_EQ(b.manager->currentState, GameState::GAMEPLAY);
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(b.pallete->currentNumber, 2);
  EXPECT_EQ(engine::Camera::main()->backgroundColor, palettes[2]->BackgroundColor);
  StepFor(0.2f);
  EXPECT_FALSE(b.panel->activeSelf());
}

TEST_F(SpineWorld, WinAndLossAreReportedAndOnlyTheWinSaves) {
  PlayerData saved;
  saved.lastPlayedMapNumber = 1;
  PlantSave(saved);
  Boot();
  GameManager* gm = GameManager::Instance();
  gm->LevelFinishedLoading();
  EventCounter failed(GameEventType::PLAYER_FAILED), won(GameEventType::PLAYER_WON),
      changed(GameEventType::GAME_STATE_CHANGED);
  // Removed after the level is running, so the checks below see only what losing and winning
  // write.
  fs::remove(saveFile());

  gm->PlayerFailed();
  EXPECT_EQ(gm->currentState, GameState::FAILED);
  EXPECT_EQ(failed.count, 1);
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(CountEvents(analytics(), "fail", "Level 1"), 1);
  EXPECT_FALSE(fs::exists(saveFile()));

  // Changing the record in memory makes sure the win stores the current progress and not what was
  // read at start. The win is also accepted straight from FAILED, which gives the second state
  // change.
  gm->progress.isTutorialShown = true;
  gm->PlayerWon();
  EXPECT_EQ(gm->currentState, GameState::FINISH);
  EXPECT_EQ(won.count, 1);
  EXPECT_EQ(changed.count, 2);
  EXPECT_EQ(CountEvents(analytics(), "complete", "Level 1"), 1);
  std::optional<PlayerData> stored = StoredRecord();
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, gm->progress);
}

TEST_F(SpineWorld, ProgressIsSavedWhenTheManagerIsDisabledAndAtQuit) {
  Boot();
  GameManager* gm = GameManager::Instance();
  gm->progress.softCurrency = 9;
  gm->SetEnabled(false);
  ASSERT_TRUE(StoredRecord());
  EXPECT_EQ(StoredRecord()->softCurrency, 9);

  // The new value 10 tells the write at quit apart from the 9 already stored by disabling.
  gm->SetEnabled(true);
  gm->progress.softCurrency = 10;
  engine::Runtime::Instance().Quit();
  EXPECT_EQ(StoredRecord()->softCurrency, 10);
}

// ClearData() deletes only the file and ResetData() replaces only the record in memory, so neither
// does the work of the other.
TEST_F(SpineWorld, ResetAndClearData) {
  PlayerData saved;
  saved.lastPlayedMapNumber = 6;
  PlantSave(saved);
  Boot();
  GameManager* gm = GameManager::Instance();

  gm->ClearData();
  EXPECT_FALSE(fs::exists(saveFile()));
  EXPECT_EQ(gm->progress.lastPlayedMapNumber, 6) << "the record in memory stays";

  gm->ResetData();
  EXPECT_EQ(gm->progress, PlayerData::GetDefaultPlayerData());
  EXPECT_FALSE(fs::exists(saveFile())) << "nothing is written until the next save";
  // Winning saves but does not advance the level, so the stored record still equals the defaults.
  // A missing record would compare unequal and fail the test.
  gm->PlayerWon();
  EXPECT_EQ(StoredRecord(), PlayerData::GetDefaultPlayerData());
}

TEST_F(SpineWorld, SecondManagerRemovesItselfAndNeverWrites) {
  PlayerData saved;
  saved.lastPlayedMapNumber = 3;
  PlantSave(saved);
  Bootstrap first = Boot();
  Step();
  // From here on, a save file can exist only if one of the two managers wrote it.
  fs::remove(saveFile());
  std::string analyticsBefore = analytics();

  // Opening the bootstrap again makes a second manager, in its own frame's scene load.
  engine::SceneManager::LoadScene(0);
  Step();
  // The loader overwrites lastBootstrap on each bootstrap it builds, so this is the new set. The
  // first manager outlives the load, which is why the two pointers can be compared.
  Bootstrap second = lastBootstrap;
  ASSERT_NE(second.manager, first.manager);
  // The id is taken now because the object is gone after the next Step(), when its pointer may no
  // longer be used.
  const int secondId = second.manager->GetInstanceID();
  EXPECT_TRUE(second.manager->removedAtCreation());
  EXPECT_FALSE(second.manager->enabled());
  EXPECT_EQ(GameManager::Instance(), first.manager);
  // The doomed manager still exists until the end of the frame; a quit now must not let it write.
  second.manager->OnApplicationQuit();
  EXPECT_FALSE(fs::exists(saveFile()));

  Step();
  EXPECT_FALSE(engine::Object::IsAlive(secondId));
  EXPECT_EQ(GameManager::Instance(), first.manager);
  EXPECT_EQ(first.manager->currentLevel, 3);
  EXPECT_EQ(analytics(), analyticsBefore) << "the second manager never started";
  EXPECT_FALSE(fs::exists(saveFile()));
  EXPECT_EQ(activeBuildIndex(), 0) << "nothing loaded a level scene";
}

TEST_F(SpineWorld, ManagerThatNeverStartedDoesNotOverwriteTheSave) {
  PlayerData saved;
  saved.lastPlayedMapNumber = 8;
  PlantSave(saved);
  // Unlike Boot(), no Step() follows, so the manager is created but its start has not read the
  // save.
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
  // Quit before the first frame: the manager has no record of its own yet.
  engine::Runtime::Instance().Quit();
  // Closing the scenes takes the manager down by a second route that normally saves, after the
  // quit. Neither may replace the stored level 8.
  engine::SceneManager::CloseAll();
  ASSERT_TRUE(StoredRecord());
  EXPECT_EQ(StoredRecord()->lastPlayedMapNumber, 8);
}
