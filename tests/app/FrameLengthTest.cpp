// The game at frame lengths other than 1/60 s, as slow and fast devices give them: the --dt
// option, the bot winning the first levels at short, long and varying frames, the leading ball
// rolling the same distance whatever the frame length, and a screenshot of any frame.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "GameApp.h"
#include "GameOptions.h"
#include "engine/core/Time.h"
#include "engine/services/Application.h"
#include "game/level/GlyphBall.h"
#include "game/level/LossUI.h"
#include "game/level/MoveBalls.h"
#include "game/spine/DataSerializer.h"
#include "game/spine/GameManager.h"
#include "tests/app/HeadlessGame.h"

namespace {

TEST(GameOptionsTest, FrameLengthIsASecondsValueFromAMillisecondToOneSecond) {
  struct Case {
    std::string text;
    bool ok;
    float dt;
  } cases[] = {
      {"0.1", true, 0.1f}, {"0.001", true, 0.001f},
      {"1", true, 1.0f},   {"0.0083333", true, 0.0083333f},
      {"0", false, 0},     {"-0.1", false, 0},
      {"2", false, 0},     {"0.0001", false, 0},
      {"abc", false, 0},   {"nan", false, 0},
      {"inf", false, 0},   {"1e999", false, 0},
      {"0.1s", false, 0},  {"", false, 0},
  };
  for (const Case& c : cases) {
    GameOptions o;
    std::string err = ParseGameOptions({"--headless", "--dt", c.text}, &o);
    EXPECT_EQ(err.empty(), c.ok) << '"' << c.text << "\": " << err;
    if (c.ok) EXPECT_FLOAT_EQ(o.dt, c.dt) << c.text;
    if (!c.ok) EXPECT_NE(err.find("--dt"), std::string::npos) << err;
  }
}

// Frame lengths: fixed ones, and 0 for lengths drawn at random from 1/120 s to 1/10 s.
class FrameLengths : public HeadlessGame, public ::testing::WithParamInterface<float> {
 protected:
  float NextDt() {
    if (GetParam() > 0) return GetParam();
    return std::uniform_real_distribution<float>(1 / 120.0f, 0.1f)(rng_);
  }
  std::mt19937 rng_{15};
};

TEST_P(FrameLengths, TheBotWinsLevelsZeroToThree) {
  GameOptions o = Options(0);
  o.autoplay = true;
  GameApp app(o);
  ASSERT_EQ(app.Start(), "");
  // Seconds of game time: a level takes well under a minute.
  EXPECT_EQ(PlayUntilLevel(
                4, [&] { return NextDt(); }, 4 * 150.0),
            (std::vector<int>{0, 1, 2, 3, 4}));
  app.Shutdown();
}

TEST_P(FrameLengths, TheChainRollsPathSpeedTimesTheTimePassedBallRadiusApart) {
  // A player who has seen the tutorial, so nothing pauses the chain.
  engine::Application::SetPersistentDataPath(data.path);
  PlayerData seen = PlayerData::GetDefaultPlayerData();
  seen.isTutorialShown = true;
  ASSERT_TRUE(DataSerializer::Instance().Save(seen, "data"));
  GameApp app(Options(0));
  ASSERT_EQ(app.Start(), "");
  MoveBalls* chain = nullptr;
  // The frame the chain starts in deals the first ball and already rolls it.
  double rolled = 0;
  for (int i = 0; i < 600 && !chain; ++i) {
    float dt = NextDt();
    Step(dt);
    chain = engine::FindObjectOfType<MoveBalls>();
    if (chain && chain->ballList.empty()) chain = nullptr;
    if (chain) rolled = dt;
  }
  ASSERT_NE(chain, nullptr) << "the level never started";
  while (rolled < 6.0 - 1e-4) {
    float dt = NextDt();
    Step(dt);
    rolled += dt;
  }
  ASSERT_GE(chain->ballList.size(), 3u) << "a few balls dealt";
  const float expected = chain->pathSpeed * static_cast<float>(rolled);
  const float lead = chain->ballList.front()->distance;
  EXPECT_NEAR(lead, expected, 1e-3f * expected);
  for (size_t i = 1; i < chain->ballList.size(); ++i)
    EXPECT_NEAR(chain->ballList[i - 1]->distance - chain->ballList[i]->distance, chain->ballRadius,
                1e-3f)
        << "ball " << i;
  const Tarnwick::Branch* track = chain->Track();
  ASSERT_NE(track, nullptr);
  engine::Vector3 at = MoveBalls::PositionAtDistance(*track, lead);
  engine::Vector3 want = MoveBalls::PositionAtDistance(*track, expected);
  EXPECT_LT((at - want).magnitude(), 2e-3f * expected) << "the same place on the track";
  app.Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Game, FrameLengths,
                         ::testing::Values(1 / 120.0f, 1 / 60.0f, 1 / 30.0f, 0.1f, 0.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                           if (info.param == 0) return std::string("Varying");
                           return "Every" +
                                  std::to_string(static_cast<int>(std::lround(1 / info.param))) +
                                  "th";
                         });

TEST_F(HeadlessGame, RunHeadlessStepsTheGivenFrameLength) {
  GameOptions o = Options(30);
  o.dt = 0.1f;
  GameApp app(o);
  ASSERT_EQ(app.Start(), "");
  EXPECT_EQ(app.RunHeadless(o.frames), 0);
  EXPECT_NEAR(engine::Time::time(), 3.0, 1e-4);
  EXPECT_EQ(engine::Time::frameCount(), 30);
}

TEST_F(HeadlessGame, AScreenshotIsTakenAtFrameNWhateverN) {
  // Far past the wait for loading, which is the only thing with a frame limit.
  const std::string sceneFile = data.path + "/Empty.json";
  std::ofstream(sceneFile) << R"({"name": "Empty", "objects": []})";
  GameOptions o = Options(1500);
  o.headless = false;
  o.framesGiven = true;
  o.scene = sceneFile;
  o.width = o.height = 64;
  o.screenshot = data.path + "/frame.png";
  GameApp app(o);
  ASSERT_EQ(app.Start(), "");
  EXPECT_EQ(app.RunScreenshot(o.screenshot), 0);
  EXPECT_TRUE(std::filesystem::exists(o.screenshot));
  EXPECT_EQ(engine::Time::frameCount(), 1500);
}

}  // namespace
