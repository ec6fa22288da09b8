#pragma once
// The game-wide happenings carried by the EventManager. Stored as a 32-bit signed integer.
#include <cstdint>

enum class GameEventType : std::int32_t {
  GAME_STATE_CHANGED = 0,
  MATCH_COLLECTED = 1,
  PLAYER_FAILED = 2,
  PLAYER_WON = 3,
  GAME_LOADED = 4,
  START_GAME = 5,
  ENDGAME_STARTED = 6,
  CHAR_SKIN_CHANGED = 7,
  BIRD_SPAWNED = 8,
  PAUSE_BALLS = 9,
  UNPAUSE_BALLS = 10,
  TUTORIAL_STARTED = 11,
  BALL_DESTROYED = 12,
};
