#pragma once
// The spine of the game: one manager for the whole run, created in the bootstrap scene and kept
// across scene loads with its loading screen and palette applier. Loads the progress at start,
// loads the scene of the current level behind the loading screen, keeps the game state, paints
// the level's palette when the level reports it is ready, moves on or restarts on request, sends
// progression events to analytics and saves the progress.
// Depends on: engine/core, engine/services (Analytics), EventManager, DataSerializer, Preloader,
// DynamicPallete.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "game/spine/DynamicPallete.h"
#include "game/spine/GameState.h"
#include "game/spine/PlayerData.h"
#include "game/spine/Preloader.h"

class GameManager : public engine::Behaviour {
 public:
  // The single live manager, or none.
  static GameManager* Instance();

  // Build index of the scene that plays level `level`: levels 0..2 use scenes 1..3, later
  // levels cycle through scenes 4..10. A negative level is treated as level 0.
  static int LevelSceneIndex(int level);

  engine::Ref<Preloader> loadingScreen;        // (scene)
  engine::Ref<DynamicPallete> dynamicPallete;  // (scene)
  PlayerData progress;                         // replaced only by the manager
  GameState currentState = GameState::MAIN_MENU;
  std::int32_t currentLevel = 0;           // zero-based; the player is shown currentLevel + 1
  std::vector<engine::Color> glyphColors;  // ball colour per glyph index, at least 18 (scene)
  // Set by the program (--level) before the manager starts: the level to open first instead of
  // the stored one, so only that level's scene loads and only its start is reported.
  std::optional<std::int32_t> levelOnStart;

  // currentLevel = the stored level, then load its scene.
  void LoadHighestLevel();
  // Stores the next level, saves, loads its scene.
  void NextLevel();
  // Loads the current level's scene again; nothing is written.
  void ReloadLevel();
  // Jumps to level `lvl` (stored in the record, saved at the next save point).
  void LoadLevelNumber(int lvl);
  // Called by the level once it is set up: palette, loading screen fade-out, GAMEPLAY.
  void LevelFinishedLoading();
  // PAUSE <-> GAMEPLAY (any other state pauses); time scale 0 while paused.
  void TogglePause();
  void PlayerFailed();
  void PlayerWon();
  // The settings of the pause screen: stored in the record and saved at once, so a setting
  // survives a crash or a killed app.
  void SetSFXOn(bool on);
  void SetVibrationOn(bool on);
  // Replaces the record in memory by the defaults; written at the next save point.
  void ResetData();
  // Deletes every saved file and preference; the record in memory is written again later.
  void ClearData();

  // True for a manager that found another one alive at creation and removed itself.
  bool removedAtCreation() const { return removedAtCreation_; }

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  template <class Archive> void Reflect(Archive& a) {
    a("loadingScreen", loadingScreen);
    a("dynamicPallete", dynamicPallete);
    a("glyphColors", glyphColors);
    // Run-time state: shown by the debug overlay, never read from or written to files.
    if constexpr (!Archive::kLoading && !Archive::kSaving) {
      a("currentState", currentState);
      a("currentLevel", currentLevel);
    }
  }

 private:
  void LoadMainScene();
  void LoadProgress();
  void SaveProgress();
  void GameStateChanged();
  void KeepAcrossLoads(engine::GameObject* go);

  bool removedAtCreation_ = false;
  // Set once a record was loaded (or given by ResetData): until then there is nothing of ours to
  // write, and saving the defaults would destroy the player's progress.
  bool hasProgress_ = false;
  static inline engine::Ref<GameManager> instance_;
};
