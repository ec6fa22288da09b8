#pragma once
// The game manager's state. Stored as a 32-bit signed integer.
#include <cstdint>

enum class GameState : std::int32_t {
  MAIN_MENU = 0,  // a newly created manager
  GAMEPLAY = 1,
  ENDGAME = 2,  // never entered
  PAUSE = 3,
  FINISH = 4,
  FAILED = 5,
  LOADING = 6,
  TUTORIAL = 7,  // never entered
};
