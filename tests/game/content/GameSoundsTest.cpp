// The level's sounds and vibration through the real pipeline: a drawing starts with a stroke
// sound and casts with a chime, a drawing that names no ball on the track buzzes, every hit pops
// and taps, the loss and the win have their tunes; switched off in the settings, sound and
// vibration stay off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "tests/game/content/ContentSupport.h"

namespace content_test {
namespace {

class GameSoundsTest : public ContentWorld {
 protected:
  void SetUp() override {
    ContentWorld::SetUp();
    engine::Audio::SetOutput([this](std::shared_ptr<const engine::AudioClip> clip, float) {
      played.push_back(clip->name);
    });
    engine::Haptics::SetOutput([this](float, int ms) { rumbles.push_back(ms); });
  }
  void TearDown() override {
    engine::Audio::SetOutput(nullptr);
    engine::Haptics::SetOutput(nullptr);
    ContentWorld::TearDown();
  }
  int Count(const std::string& name) const {
    return static_cast<int>(std::count(played.begin(), played.end(), name));
  }
  // A glyph of the level's set other than `glyph`.
  GlyphPtr Another(const GlyphPtr& glyph) {
    for (const GlyphPtr& g : Chain()->glyphSet->glyphs)
      if (g->name.find(glyph->name) == std::string::npos &&
          glyph->name.find(g->name) == std::string::npos)
        return g;
    return nullptr;
  }

  std::vector<std::string> played;
  std::vector<int> rumbles;
};

TEST_F(GameSoundsTest, DrawingsCastsHitsAndTheEndsSoundAndHitsVibrate) {
  Play(1);
  StepFor(0.3f);
  std::mt19937 rng(5);
  DrawingStyle style;
  style.size = 0.85f;
  // Right after the start only the first ball is on the track: another glyph names none.
  GlyphPtr first = Chain()->ballList.front()->GetGlyph();
  GlyphPtr other = Another(first);
  ASSERT_TRUE(other);
  DrawOnPanel(*other, style, rng, 1.5f);
  EXPECT_EQ(Count("Draw"), 1);
  EXPECT_EQ(Count("Reject"), 1) << "a drawing that names no ball is turned away";
  EXPECT_EQ(Count("Cast"), 0);

  DrawOnPanel(*first, style, rng, 1.5f);
  EXPECT_EQ(Count("Draw"), 2);
  EXPECT_EQ(Count("Cast"), 1);
  ASSERT_TRUE(StepUntil([&] { return Count("Hit") > 0; }, 120, kFrame)) << "no hit sound";
  EXPECT_FALSE(rumbles.empty()) << "a hit taps";
  const size_t tapped = rumbles.size();

  EventManager::Instance().TriggerEvent(GameEventType::PLAYER_FAILED);
  EXPECT_EQ(Count("Loss"), 1);
  ASSERT_GT(rumbles.size(), tapped);
  EXPECT_GT(rumbles.back(), rumbles.front()) << "the loss rumbles longer than a hit";
  EventManager::Instance().TriggerEvent(GameEventType::PLAYER_WON);
  EXPECT_EQ(Count("Win"), 1);
}

TEST_F(GameSoundsTest, SettingsSwitchSoundAndVibrationOff) {
  struct Case {
    bool sfx, vibration;
  };
  for (Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
    Play(1);
    GameManager::Instance()->SetSFXOn(c.sfx);
    GameManager::Instance()->SetVibrationOn(c.vibration);
    played.clear();
    rumbles.clear();
    StepFor(0.3f);
    std::mt19937 rng(6);
    DrawOnPanel(*Chain()->ballList.front()->GetGlyph(), DrawingStyle{}, rng, 1.5f);
    StepFor(1.0f);
    EventManager::Instance().TriggerEvent(GameEventType::PLAYER_FAILED);
    EXPECT_EQ(played.empty(), !c.sfx) << "sound " << c.sfx << " vibration " << c.vibration;
    EXPECT_EQ(rumbles.empty(), !c.vibration) << "sound " << c.sfx << " vibration " << c.vibration;
    app->Shutdown();
    app.reset();
  }
}

}  // namespace
}  // namespace content_test
