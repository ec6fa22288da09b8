// The soak: the autoplay bot plays twenty levels from an empty data directory at frame lengths
// that change every frame, as an uneven device gives them. In the sanitizer build any memory
// error, undefined behaviour or leak on the way ends the program with a report.
#include <gtest/gtest.h>

#include <random>

#include "GameApp.h"
#include "engine/core/Time.h"
#include "game/level/LossUI.h"
#include "game/spine/DataSerializer.h"
#include "game/spine/GameManager.h"
#include "tests/app/HeadlessGame.h"

namespace {

TEST_F(HeadlessGame, SoakTheBotWinsTwentyLevelsAtVaryingFrameLengths) {
  GameOptions o = Options(0);
  o.autoplay = true;
  GameApp app(o);
  ASSERT_EQ(app.Start(), "");
  std::mt19937 rng(18);
  std::uniform_real_distribution<float> frame(1 / 120.0f, 0.1f);
  // Seconds of game time: a level takes well under a minute.
  std::vector<int> played = PlayUntilLevel(
      20, [&] { return frame(rng); }, 20 * 150.0);
  std::vector<int> levels;
  for (int level = 0; level <= 20; ++level) levels.push_back(level);
  EXPECT_EQ(played, levels) << "levels 0 to 19 won in order after " << engine::Time::time() << " s";
  app.Shutdown();
  auto stored = DataSerializer::Instance().Load("data");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->lastPlayedMapNumber, 20);
}

}  // namespace
