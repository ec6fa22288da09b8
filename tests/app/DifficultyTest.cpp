// The player model behind glyphroll-difficulty on the shipped levels: seeded, so a play repeats
// exactly; its misdrawings are turned away by the recogniser; it plays at every frame length;
// and the tuned levels come out as meant: the first ones nearly always won, the tenth about half
// the time.
#include <gtest/gtest.h>

#include "DifficultyMeasure.h"
#include "game/level/GlyphDestroyer.h"
#include "tests/app/HeadlessGame.h"

namespace {

class Difficulty : public HeadlessGame {
 protected:
  std::vector<PlayResult> Plays(int level, int plays, unsigned seed, float dt = 1.0f / 60) {
    DifficultyMeasure measure(data.path);
    EXPECT_EQ(measure.Start(), "");
    return measure.PlayLevel(level, plays, PlayerModel{}, seed, dt);
  }
};

TEST_F(Difficulty, APlayRepeatsFromItsSeedAndMisdrawingsAreTurnedAway) {
  int recognised = 0;
  struct Tally {
    int* n;
    void On(const Orvane::GlyphRecognition::GlyphPtr&) { ++*n; }
  } tally{&recognised};
  GlyphDestroyer::OnGlyphRecognized.Add(&tally, &Tally::On);
  std::vector<PlayResult> first = Plays(1, 4, 11);
  GlyphDestroyer::OnGlyphRecognized.Remove(&tally, &Tally::On);
  ASSERT_EQ(first.size(), 4u);
  int drawings = 0, misdrawn = 0;
  for (const PlayResult& p : first) drawings += p.drawings, misdrawn += p.misdrawn;
  EXPECT_GT(misdrawn, 0);
  EXPECT_LT(misdrawn, drawings / 5);
  EXPECT_LE(recognised, drawings - misdrawn) << "a misdrawing was taken for a glyph";

  std::vector<PlayResult> again = Plays(1, 4, 11);
  ASSERT_EQ(again.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(again[i].won, first[i].won) << i;
    EXPECT_EQ(again[i].drawings, first[i].drawings) << i;
    EXPECT_EQ(again[i].misdrawn, first[i].misdrawn) << i;
    EXPECT_FLOAT_EQ(again[i].closest, first[i].closest) << i;
  }
}

TEST_F(Difficulty, TheFirstLevelIsWonAtEveryFrameLength) {
  for (float dt : {1.0f / 120, 1.0f / 30, 1.0f / 10}) {
    std::vector<PlayResult> plays = Plays(0, 3, 5, dt);
    ASSERT_EQ(plays.size(), 3u) << "dt " << dt;
    for (const PlayResult& p : plays) {
      EXPECT_TRUE(p.won) << "dt " << dt;
      EXPECT_GT(p.closest, 5.0f) << "dt " << dt;
    }
  }
}

TEST_F(Difficulty, TheEasyLevelsAreNearlyAlwaysWonAndTheTenthAboutHalfTheTime) {
#if defined(__SANITIZE_ADDRESS__)
  // Some thirty plays: minutes under the sanitizers, and the same code paths as the tests above.
  // The tuning is a matter of numbers, checked in the release build.
  GTEST_SKIP() << "the tuning table is checked in the release build";
#endif
  struct Case {
    int level, plays;
    float minRate, maxRate;
  };
  const Case cases[] = {{2, 6, 0.8f, 1.0f}, {9, 16, 0.2f, 0.8f}};
  for (const Case& c : cases) {
    LevelSummary s = Summarise(c.level, Plays(c.level, c.plays, 100));
    EXPECT_EQ(s.plays, c.plays);
    EXPECT_GE(s.winRate, c.minRate) << "level " << c.level;
    EXPECT_LE(s.winRate, c.maxRate) << "level " << c.level;
  }
}

}  // namespace
