// The ball chain on the test level: dealing, rolling by distance, the gap rule, the loss at the
// track's end, pausing, targeting by name, hits, progress and the win.
#include <gtest/gtest.h>

#include <cmath>

#include "glyphs/drawing/GlyphDrawer.h"
#include "tests/game/level/LevelTestSupport.h"

namespace level_test {
namespace {

using ChainTest = LevelWorld;

// A branch with hand-made samples ending in a zero-length segment:
// (0,0,0) -(2)- (2,0,0) -(2)- (2,2,0) -(0)- (2,2,0).
Tarnwick::Branch HandBranch() {
  Tarnwick::Branch b;
  b.Vertices = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {2, 2, 0}};
  b.VerticesDistance = {0, 2, 4, 4};
  b.Length = 4;
  return b;
}

TEST_F(ChainTest, PositionInterpolatesTheSampledTrackByDistance) {
  Tarnwick::Branch b = HandBranch();
  struct Case {
    float d;
    Vector3 expected;
  } cases[] = {
      {-1.0f, {0, 0, 0}},  // before the start: clamped onto the first vertex
      {0.0f, {0, 0, 0}},
      {0.5f, {0.5f, 0, 0}},
      {2.0f, {2, 0, 0}},
      {3.0f, {2, 1, 0}},
      {4.0f, {2, 2, 0}},  // on the zero-length last segment: no division by its
                          // length
      {9.0f, {2, 2, 0}},  // past the end the ball rests on the last vertex
  };
  for (const Case& c : cases) {
    Vector3 p = MoveBalls::PositionAtDistance(b, c.d);
    EXPECT_NEAR(p.x, c.expected.x, 1e-6f) << c.d;
    EXPECT_NEAR(p.y, c.expected.y, 1e-6f) << c.d;
    EXPECT_NEAR(p.z, c.expected.z, 1e-6f) << c.d;
  }
}

TEST_F(ChainTest, DealsAtTheFirstNodeOneSpacingApartUpToTheBallCount) {
  OpenLevel([] {});
  MoveBalls* chain = Chain();
  ASSERT_NE(chain, nullptr);
  Step();  // Start: the first ball is dealt at once
  ASSERT_EQ(chain->ballList.size(), 1u);
  EXPECT_EQ(chain->ballsSpawnedTotal, 1);
  EXPECT_FLOAT_EQ(chain->maxDistance, 12.0f);
  GlyphBall* first = chain->ballList[0].get();
  EXPECT_EQ(first->transform()->parent(), chain->ballsContainer->transform());
  EXPECT_NEAR(first->transform()->position().x, 0.0f, 1e-5f);

  const float step = chain->pathSpeed / 60.0f;
  size_t dealt = 1;
  for (int frame = 0; frame < 300; ++frame) {
    float lastBefore = chain->ballList.back()->distance;
    Step();
    if (chain->ballList.size() > dealt) {
      // Dealt in the first frame in which the last ball had moved one spacing: it was below
      // ballRadius a frame earlier and at least ballRadius when the new ball came.
      ++dealt;
      float last = chain->ballList[dealt - 2]->distance;
      EXPECT_GE(last, chain->ballRadius);
      EXPECT_LT(lastBefore, chain->ballRadius);
      EXPECT_LT(last, chain->ballRadius + step + 1e-4f);
    }
  }
  EXPECT_EQ(dealt, 3u);  // ballCount
  EXPECT_EQ(chain->ballsSpawnedTotal, 3);
  for (size_t i = 1; i < chain->ballList.size(); ++i)
    EXPECT_GE(chain->ballList[i - 1]->distance, chain->ballList[i]->distance);
}

class ChainPlay : public LevelWorld {
 protected:
  // Opens the level with `count` balls and rolls until all of them are dealt.
  MoveBalls* DealAll(int count) {
    OpenLevel([count] { engine::FindObjectOfType<MoveBalls>()->ballCount = count; });
    MoveBalls* chain = Chain();
    Step();
    EXPECT_TRUE(StepUntil([&] { return chain->ballsSpawnedTotal == count; }, 1000));
    return chain;
  }
  static void Hit(GlyphBall* ball) { WizardController::OnGlyphHit.Invoke(ball); }
  static std::vector<float> Distances(const MoveBalls* chain) {
    std::vector<float> d;
    for (auto& b : chain->ballList) d.push_back(b->distance);
    return d;
  }
};

TEST_F(ChainPlay, BallsAheadOfAGapWaitUntilItCloses) {
  MoveBalls* chain = DealAll(5);
  Step();
  Hit(chain->ballList[2].get());
  ASSERT_EQ(chain->ballList.size(), 4u);
  std::vector<float> before = Distances(chain);
  ASSERT_GT(before[1] - before[2], chain->ballRadius);

  int frames = 0;
  // Closed once it is within rounding (1%) of ballRadius.
  while (chain->ballList[1]->distance - chain->ballList[2]->distance > chain->ballRadius * 1.01f) {
    Step();
    ++frames;
    ASSERT_LT(frames, 200);
    // The two leading balls stand; the two behind the gap roll on.
    EXPECT_FLOAT_EQ(chain->ballList[0]->distance, before[0]);
    EXPECT_FLOAT_EQ(chain->ballList[1]->distance, before[1]);
    EXPECT_GT(chain->ballList[2]->distance, before[2]);
  }
  // About one spacing closed at 1.5 per second.
  EXPECT_NEAR(frames / 60.0f, chain->ballRadius / chain->pathSpeed, 0.05f);
  Step();
  EXPECT_GT(chain->ballList[0]->distance, before[0]);  // the whole chain rolls again
  EXPECT_GT(chain->ballList[1]->distance, before[1]);
}

TEST_F(ChainPlay, LossWithinOneOfTheEndStopsEverything) {
  BusCounter failed(GameEventType::PLAYER_FAILED);
  MoveBalls* chain = DealAll(3);
  ASSERT_TRUE(StepUntil([&] { return failed.count > 0; }, 2000));
  EXPECT_TRUE(chain->gameOver);
  float lead = chain->ballList[0]->distance;
  EXPECT_LT(chain->maxDistance - lead, 1.0f);
  EXPECT_GE(chain->maxDistance - lead,
            1.0f - chain->pathSpeed / 60.0f - 1e-4f);  // the first such frame
  // Lost before reaching the last vertex (6, 0, 6).
  EXPECT_LT(chain->ballList[0]->transform()->position().z, 5.5f);

  std::vector<float> distances = Distances(chain);
  std::vector<Vector3> positions;
  for (auto& b : chain->ballList) positions.push_back(b->transform()->position());
  StepFor(1.0f);
  EXPECT_EQ(Distances(chain), distances);
  for (size_t i = 0; i < positions.size(); ++i)
    EXPECT_EQ(chain->ballList[i]->transform()->position(), positions[i]);
  EXPECT_EQ(failed.count, 1);
  // The loss screen shows at once; without a game manager its text stays as the scene has it.
  GameObject* lossPanel = Named("LossPanel");
  EXPECT_TRUE(lossPanel->activeSelf());
  EXPECT_EQ(Named("LossLevel")->GetComponent<engine::Text>()->text(), "Level Failed!");
  EXPECT_FALSE(Named("GameplayPanel")->activeSelf());
}

TEST_F(ChainPlay, ALeaderThatOvershootsTheEndInOneFrameStillLoses) {
  BusCounter failed(GameEventType::PLAYER_FAILED);
  OpenLevel([] {
    MoveBalls* chain = engine::FindObjectOfType<MoveBalls>();
    chain->pathSpeed = 600;  // 10 per frame
    chain->ballCount = 1;
  });
  Step();  // dealt at 0, moved to 10
  Step();  // 2 from the end, still in play; moved to 20, past the end without ever being within 1
  EXPECT_EQ(failed.count, 0);
  Step();
  EXPECT_EQ(failed.count, 1);
  EXPECT_TRUE(Chain()->gameOver);
}

TEST_F(ChainPlay, PauseHoldsMovingAndDealingButCastsStillDestroy) {
  OpenLevel([] { engine::FindObjectOfType<MoveBalls>()->ballCount = 6; });
  MoveBalls* chain = Chain();
  StepFor(0.8f);  // two balls dealt
  ASSERT_EQ(chain->ballList.size(), 2u);
  EventManager::Instance().TriggerEvent(GameEventType::PAUSE_BALLS);
  std::vector<float> held = Distances(chain);
  StepFor(2.0f);
  EXPECT_EQ(Distances(chain), held);
  EXPECT_EQ(chain->ballsSpawnedTotal, 2);

  GlyphBall* leader = chain->ballList[0].get();
  GlyphDestroyer::OnGlyphRecognized.Invoke(SetGlyph(leader->targetGlyph->name));
  EXPECT_TRUE(MoveBalls::hasTargets);
  ASSERT_TRUE(StepUntil([&] { return chain->ballsDestroyed > 0; }, 300));
  EXPECT_EQ(chain->ballsSpawnedTotal, 2);

  EventManager::Instance().TriggerEvent(GameEventType::UNPAUSE_BALLS);
  StepFor(1.0f);
  EXPECT_GT(chain->ballsSpawnedTotal, 2);
}

TEST_F(ChainPlay, RecognisedNamesTargetAndLightInOppositeDirections) {
  // Targeted: the recognised name contains the ball's. Lit: the ball's name contains the
  // recognised one.
  struct Case {
    const char* recognised;
    std::vector<bool> targeted, lit;  // balls of MGlyph, MGlyph2, Glyph_Horizontal
  } cases[] = {
      {"MGlyph2", {true, true, false}, {false, true, false}},
      {"MGlyph", {true, false, false}, {true, true, false}},
      {"Glyph_Horizontal", {false, false, true}, {false, false, true}},
  };
  const char* names[] = {"MGlyph", "MGlyph2", "Glyph_Horizontal"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recognised);
    MoveBalls* chain = DealAll(3);
    for (int i = 0; i < 3; ++i)
      chain->ballList[static_cast<size_t>(i)]->targetGlyph = SetGlyph(names[i]);
    MoveBalls::hasTargets = false;
    GlyphDestroyer::OnGlyphRecognized.Invoke(SetGlyph(c.recognised));
    EXPECT_TRUE(MoveBalls::hasTargets);
    for (size_t i = 0; i < 3; ++i) {
      GlyphBall* ball = chain->ballList[i].get();
      bool targeted = ball->transform()->parent() == chain->removedBallsContainer->transform();
      EXPECT_EQ(targeted, c.targeted[i]) << names[i];
      bool lit = ball->ballRenderer->material()->GetColor("_Color") == ball->highlightColor;
      EXPECT_EQ(lit, c.lit[i]) << names[i];
    }
    // Targeted balls keep rolling in their new container until they are hit.
    float d = chain->ballList[0]->distance;
    StepFor(0.1f);
    EXPECT_GT(chain->ballList[0]->distance, d);
  }
}

TEST_F(ChainPlay, AGlyphThatNamesNoBallClearsHasTargets) {
  MoveBalls* chain = DealAll(2);
  for (auto& b : chain->ballList) b->targetGlyph = SetGlyph("MGlyph");
  GlyphDestroyer::OnGlyphRecognized.Invoke(SetGlyph("MGlyph"));
  ASSERT_TRUE(MoveBalls::hasTargets);
  GlyphDestroyer::OnGlyphRecognized.Invoke(SetGlyph("Glyph_Horizontal"));
  EXPECT_FALSE(MoveBalls::hasTargets);
}

TEST_F(ChainPlay, ProgressBarCountsDestroyedBallsOfTheLevel) {
  MoveBalls* chain = DealAll(5);
  chain->ballCount = 20;  // the level has 20 balls; 5 are out so far
  engine::Slider* bar = Named("ProgressBar")->GetComponent<engine::Slider>();
  EXPECT_EQ(bar->value(), 0.0f);
  for (int i = 0; i < 5; ++i) Hit(chain->ballList[0].get());
  EXPECT_EQ(bar->value(), 0.25f);
  EXPECT_EQ(chain->ballsDestroyed, 5);
}

TEST_F(ChainPlay, TheLastBallHitWinsOnceAndAHitAfterALossDoesNot) {
  BusCounter won(GameEventType::PLAYER_WON), destroyed(GameEventType::BALL_DESTROYED);
  MoveBalls* chain = DealAll(1);
  GlyphBall* only = chain->ballList[0].get();
  engine::Ref<GlyphBall> handle = only;
  Hit(only);
  Hit(only);  // no longer in the chain: nothing happens
  EXPECT_EQ(destroyed.count, 1);
  EXPECT_EQ(won.count, 1);
  Step();
  EXPECT_FALSE(handle);

  // A projectile landing after the level was lost destroys the ball but wins nothing.
  chain = DealAll(1);
  ASSERT_TRUE(StepUntil([&] { return chain->gameOver; }, 2000));
  Hit(chain->ballList[0].get());
  EXPECT_EQ(destroyed.count, 2);
  EXPECT_EQ(won.count, 1);
}

TEST_F(ChainPlay, ALevelAlwaysDealsTheSequenceOfItsNumber) {
  IdleManager(4);
  auto play = [this] {
    DealAll(8);
    return BallGlyphs();
  };
  std::vector<std::string> first = play();
  LevelRandom::Shared().Seed(12345);  // whatever came before, the level reseeds
  std::vector<std::string> second = play();
  EXPECT_EQ(first, second);

  LevelRandom expected(4);
  const char* names[] = {"MGlyph", "MGlyph2", "Glyph_Horizontal"};
  ASSERT_EQ(first.size(), 8u);
  for (const std::string& name : first) EXPECT_EQ(name, names[expected.Range(0, 2)]);
}

TEST_F(ChainPlay, ATrackNotYetSampledWhenTheChainStartsIsSampledByIt) {
  // The spline samples its branches when it starts; a chain that starts first samples the track
  // itself instead of finding no vertices.
  OpenLevel([] {
    auto* track = engine::FindObjectOfType<Tarnwick::Bendara>();
    track->BendaraData.DictBranches.Find(0)->Vertices.clear();
    track->SetEnabled(false);
  });
  Step();
  MoveBalls* chain = Chain();
  ASSERT_EQ(chain->ballList.size(), 1u);
  EXPECT_FLOAT_EQ(chain->maxDistance, 12.0f);
  StepFor(1.0f);
  Vector3 p = chain->ballList[0]->transform()->position();
  EXPECT_NEAR(p.x, chain->ballList[0]->distance - chain->pathSpeed / 60.0f, 0.01f);
}

TEST_F(ChainPlay, TheGlyphDrawersReadTheChainsFlagAndAreToldEveryCastHitsOutsideALevel) {
  using Orvane::GlyphRecognition::GlyphDrawer;
  EXPECT_TRUE(GlyphDrawer::HasTargets());  // no ball chain open
  DealAll(1);
  MoveBalls::hasTargets = false;
  EXPECT_FALSE(GlyphDrawer::HasTargets());
  MoveBalls::hasTargets = true;
  EXPECT_TRUE(GlyphDrawer::HasTargets());
}

}  // namespace
}  // namespace level_test
