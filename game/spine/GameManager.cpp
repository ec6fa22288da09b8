/*
 * Runs the game from level to level and owns the player's progress. Awake settles which manager is
 * the live one, Start loads the record and opens a level, and LoadMainScene is the one way into a
 * level scene. LevelFinishedLoading completes that load and announces gameplay. State changes go
 * out over the event bus, and progress is written through DataSerializer.
 */
#include "game/spine/GameManager.h"

#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/services/Analytics.h"
#include "game/spine/DataSerializer.h"
#include "game/spine/EventManager.h"

namespace {

constexpr const char* kSaveName = "data";
constexpr int kOnceOnlyLevels = 3;   // levels 0..2 have their own scenes 1..3
constexpr int kCycleFirstScene = 4;  // then scenes 4..10 repeat
constexpr int kCycleLength = 7;

std::string LevelName(int level) { return "Level " + std::to_string(level); }

}  // namespace

GameManager* GameManager::Instance() { return instance_.get(); }

// Level 2 gives scene 3, level 3 gives 4, level 9 gives 10, and level 10 wraps back to 4.
int GameManager::LevelSceneIndex(int level) {
  if (level < 0) level = 0;
  if (level < kOnceOnlyLevels) return level + 1;
  return (level - kOnceOnlyLevels) % kCycleLength + kCycleFirstScene;
}

void GameManager::Awake() {
  if (GameManager* live = Instance(); live && live != this) {
    // A scene holding a manager was opened while another one runs: this one goes, and since it
    // never loads a record it never writes the save file either.
    removedAtCreation_ = true;
    // The live manager stays in instance_, so the checks in OnDisable and OnDestroy leave its
    // progress and the pointer alone.
    SetEnabled(false);
    engine::Object::Destroy(gameObject());
    return;
  }
  instance_ = this;
  KeepAcrossLoads(gameObject());
  // The manager uses its loading screen and palette applier after every load.
  if (loadingScreen) KeepAcrossLoads(loadingScreen->gameObject());
  if (dynamicPallete) KeepAcrossLoads(dynamicPallete->gameObject());
}

void GameManager::KeepAcrossLoads(engine::GameObject* go) {
  engine::Transform* root = go->transform();
  while (root->parent()) root = root->parent();
  // The manager, its loading screen and its palette applier may share a root, which then needs
  // moving only once.
  if (root->gameObject()->scene() != engine::SceneManager::dontDestroyOnLoadScene())
    engine::GameObject::DontDestroyOnLoad(root->gameObject());
}

void GameManager::Start() {
  if (removedAtCreation_) return;
  engine::Analytics::Initialize();
  // Must come before a level is chosen, since LoadHighestLevel reads the stored level number from
  // progress.
  LoadProgress();
  engine::Input::SetMultiTouchEnabled(false);
  if (levelOnStart)
    LoadLevelNumber(*levelOnStart);
  else
    LoadHighestLevel();
}

void GameManager::OnDisable() {
  if (Instance() == this) SaveProgress();
}

void GameManager::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void GameManager::OnApplicationQuit() {
  if (Instance() == this) SaveProgress();
}

void GameManager::LoadProgress() {
  std::optional<PlayerData> loaded = DataSerializer::Instance().Load(kSaveName);
  progress = loaded ? *loaded : PlayerData::GetDefaultPlayerData();
  if (progress.lastPlayedMapNumber < 0) {
    // Would select no level scene (or the bootstrap scene); start over at the first level.
    engine::Log::Warning("save", "stored level " + std::to_string(progress.lastPlayedMapNumber) +
                                     " is negative; starting at level 0");
    progress.lastPlayedMapNumber = 0;
  }
  hasProgress_ = true;
}

void GameManager::SaveProgress() {
  // Until a record has been loaded or reset, progress holds nothing worth keeping, and saving it
  // would overwrite the player's file.
  if (!hasProgress_) return;
  DataSerializer::Instance().Save(progress, kSaveName);
}

void GameManager::GameStateChanged() {
  EventManager::Instance().TriggerEvent(GameEventType::GAME_STATE_CHANGED);
}

void GameManager::LoadMainScene() {
  currentState = GameState::LOADING;
  // A level can be left while paused with the time scale at 0, which would otherwise carry over
  // into the next scene.
  engine::Time::SetTimeScale(1.0f);
  if (loadingScreen) loadingScreen->StartLoadingScreen();
  engine::Analytics::NewProgressionEvent(engine::ProgressionStatus::Start, LevelName(currentLevel));
  engine::SceneManager::LoadScene(LevelSceneIndex(currentLevel));
}

void GameManager::LoadHighestLevel() {
  currentLevel = progress.lastPlayedMapNumber;
  LoadMainScene();
}

void GameManager::NextLevel() {
  // The level count never wraps into negative numbers.
  if (progress.lastPlayedMapNumber < std::numeric_limits<std::int32_t>::max())
    progress.lastPlayedMapNumber += 1;
  // Saved before the scene load starts, so the advance is already on disk if the load is
  // interrupted.
  SaveProgress();
  currentLevel = progress.lastPlayedMapNumber;
  LoadMainScene();
}

void GameManager::ReloadLevel() { LoadMainScene(); }

void GameManager::LoadLevelNumber(int lvl) {
  if (lvl < 0) {
    engine::Log::Warning("GameManager",
                         "level " + std::to_string(lvl) + " does not exist; loading level 0");
    lvl = 0;
  }
  currentLevel = lvl;
  // Changes progress in memory only; the next SaveProgress writes it.
  progress.lastPlayedMapNumber = lvl;
  LoadMainScene();
}

void GameManager::LevelFinishedLoading() {
  // The colours are applied before the loading screen is told to stop, so the new level is not
  // revealed in the previous palette.
  if (dynamicPallete) dynamicPallete->AssignColors(currentLevel);
  if (loadingScreen) loadingScreen->StopLoadingScreen();
  currentState = GameState::GAMEPLAY;
  GameStateChanged();
}

void GameManager::TogglePause() {
  const bool wasPaused = currentState == GameState::PAUSE;
  currentState = wasPaused ? GameState::GAMEPLAY : GameState::PAUSE;
  // Delivery is synchronous, so listeners see the new state while the old time scale is still in
  // force.
  GameStateChanged();
  engine::Time::SetTimeScale(wasPaused ? 1.0f : 0.0f);
}

void GameManager::PlayerFailed() {
  engine::Analytics::NewProgressionEvent(engine::ProgressionStatus::Fail, LevelName(currentLevel));
  currentState = GameState::FAILED;
  EventManager::Instance().TriggerEvent(GameEventType::PLAYER_FAILED);
  GameStateChanged();
}

void GameManager::PlayerWon() {
  engine::Analytics::NewProgressionEvent(engine::ProgressionStatus::Complete,
                                         LevelName(currentLevel));
  // Listeners of PLAYER_WON run before the state becomes FINISH; those of GAME_STATE_CHANGED
  // already see it. The stored level is not raised here but in NextLevel.
  EventManager::Instance().TriggerEvent(GameEventType::PLAYER_WON);
  currentState = GameState::FINISH;
  SaveProgress();
  GameStateChanged();
}

void GameManager::SetSFXOn(bool on) {
  progress.isSFXOn = on;
  SaveProgress();
}

void GameManager::SetVibrationOn(bool on) {
  progress.isVibrationOn = on;
  SaveProgress();
}

void GameManager::ResetData() {
  progress = PlayerData::GetDefaultPlayerData();
  // Lets the defaults be saved even if no record was loaded; the file itself changes only at the
  // next save.
  hasProgress_ = true;
}

// Clears the disk only; progress in memory stays as it is until ResetData replaces it.
void GameManager::ClearData() { DataSerializer::Instance().Reset(); }
