#pragma once
// Measures how hard the shipped levels are: the game program runs headless on the real assets
// and a HumanPlayer plays each level many times from its start, each play with its own seed.
// Every play is a first try: the level as the player meets it coming from the level before.
// Depends on: app/glyphroll (GameApp), HumanPlayer, game (GameManager, MoveBalls, the bus).
#include <string>
#include <vector>

#include "HumanPlayer.h"

struct PlayResult {
  bool won = false;
  float closest = 0;  // how near the leading ball came to the track's end (track distance)
  float seconds = 0;  // game time to the win or the loss
  int drawings = 0, misdrawn = 0;
};

struct LevelSummary {
  int level = 0;
  int plays = 0;
  float winRate = 0;        // 0..1
  float tightest = 0;       // smallest closest approach over all plays
  float medianClosest = 0;  // median closest approach
  float meanSeconds = 0;
  float misdrawShare = 0;  // misdrawn drawings / drawings, over all plays
};

LevelSummary Summarise(int level, const std::vector<PlayResult>& plays);

class DifficultyMeasure {
 public:
  // `dataDir`: where the game keeps its save file for the measurement (it is overwritten).
  explicit DifficultyMeasure(std::string dataDir);
  ~DifficultyMeasure();
  DifficultyMeasure(const DifficultyMeasure&) = delete;
  DifficultyMeasure& operator=(const DifficultyMeasure&) = delete;

  // Starts the game program at level 0. Returns an error message, empty on success.
  std::string Start();
  // Plays `level` `plays` times in frames of `dt` seconds; play i uses seed `seed` + i.
  std::vector<PlayResult> PlayLevel(int level, int plays, const PlayerModel& model, unsigned seed,
                                    float dt = 1.0f / 60.0f);

 private:
  bool OpenLevel(int level, float dt);

  std::string dataDir_;
  class GameApp* app_ = nullptr;
  HumanPlayer* player_ = nullptr;
};
