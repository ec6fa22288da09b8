#pragma once
// The game manager's state. Stored as a 32-bit signed integer.
#include <cstdint>

enum class GameState : std::int32_t {
  MAIN_MENU = 0,  // a newly created manager
  GAMEPLAY = 1,
  ENDGAME = 2,    // never entered
  PAUSE = 3,
  FINISH = 4,
  FAILED = 5,
  LOADING = 6,
  TUTORIAL = 7,   // never entered
};

// "MAIN_MENU", "GAMEPLAY", ... (logs and the debug overlay).
inline const char* GameStateName(GameState s) {
  switch (s) {
    case GameState::MAIN_MENU: return "MAIN_MENU";
    case GameState::GAMEPLAY: return "GAMEPLAY";
    case GameState::ENDGAME: return "ENDGAME";
    case GameState::PAUSE: return "PAUSE";
    case GameState::FINISH: return "FINISH";
    case GameState::FAILED: return "FAILED";
    case GameState::LOADING: return "LOADING";
    case GameState::TUTORIAL: return "TUTORIAL";
  }
  return "UNKNOWN";
}
