// Tweens against the real frame loop: fades, tags, unscaled time, endless sequences.
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "tests/engine/HeadlessWorld.h"

using namespace engine;

namespace {

// Something with a colour, as images and text labels have.
class Tinted : public Behaviour {
 public:
  // A fade works on this type only through color() and SetColor(), so both names and signatures
  // have to match what Tween::Fade expects.
  Color color() const { return color_; }
  void SetColor(Color c) {
    color_ = c;
    ++writes;
  }
  int writes = 0;

 private:
  Color color_ = Color::white();
};

class TweenTest : public HeadlessWorld {
 protected:
  void SetUp() override {
    // The base class builds the world first, since Create needs a scene to put the object in.
    HeadlessWorld::SetUp();
    tinted = Create("Image")->AddComponent<Tinted>();
  }
  Tinted* tinted = nullptr;
};

TEST_F(TweenTest, FadeReachesItsAlphaAfterItsDurationAndCallsBack) {
  int completions = 0;
  Tween::Fade(tinted, 0.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  // Half of the 0.5 s duration: a linear fade from 1 to 0 stands at 0.5.
  StepFor(0.25f, 0.05f);
  EXPECT_NEAR(tinted->color().a, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(tinted->color().r, 1.0f) << "a fade leaves the colour alone";
  // Brings the total to 0.55 s, a step beyond the end, so that rounding in the summed steps cannot
  // leave the fade unfinished. The alpha must still stop at exactly 0.
  StepFor(0.30f, 0.05f);
  EXPECT_FLOAT_EQ(tinted->color().a, 0.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTagCancelsWhileCompleteByTagFinishes) {
  struct Case {
    bool complete;
    float alpha;
    int callbacks;
    const char* why;
  };
  // Both cases are cut off at 0.5 s of a 1 s linear fade, where the alpha is 0.5.
  const Case cases[] = {
      {false, 0.5f, 0, "a kill leaves the value where it was and skips the callback"},
      {true, 0.0f, 1, "completing jumps to the end and calls back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The object itself serves as the tag, and a new one per round keeps the rounds apart.
    GameObject* panel = Create("LoadingScreen");
    tinted->SetColor(Color::white());
    int callbacks = 0;
    Tween::Fade(tinted, 0.0f, 1.0f).SetEase(Ease::Linear).SetId(panel).OnComplete([&] {
      ++callbacks;
    });
    Tinted* bystander = Create("Other")->AddComponent<Tinted>();
    Tween other = Tween::Fade(bystander, 0.0f, 5.0f).SetId("other");
    StepFor(0.5f, 0.1f);
    other.Pause();  // keeps the value still while we look
    EXPECT_TRUE(Tween::IsTweening(panel));
    // Returns how many tweens it ended: 1, although the bystander's tween is active as well.
    EXPECT_EQ(Tween::Kill(panel, c.complete), 1);
    EXPECT_FALSE(Tween::IsTweening(panel));
    EXPECT_NEAR(tinted->color().a, c.alpha, 1e-4f);
    // Runs past the original end at 1 s. A killed tween that was still alive would call back now,
    // and a completed one would call back twice.
    StepFor(1.0f, 0.1f);
    EXPECT_EQ(callbacks, c.callbacks);
    EXPECT_TRUE(other.IsActive()) << "tweens with another tag are untouched";
    // A paused tween never finishes by itself and would stay active into the next round.
    other.Kill();
  }
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
  Time::SetTimeScale(0.0f);
  Tinted* scaled = Create("Scaled")->AddComponent<Tinted>();
  bool done = false;
  // SetUpdate(true) makes this fade count real time, which keeps running at time scale 0; the next
  // one counts game time and gets no progress.
  Tween::Fade(tinted, 0.0f, 0.1f).SetUpdate(true).OnComplete([&] { done = true; });
  Tween::Fade(scaled, 0.0f, 0.1f);
  StepFor(0.2f);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(tinted->color().a, 0.0f);
  EXPECT_FLOAT_EQ(scaled->color().a, 1.0f) << "game-time tweens wait for the time scale";
  // The waiting fade starts its 0.1 s only now, so 0.2 s is enough to finish it.
  Time::SetTimeScale(1.0f);
  StepFor(0.2f);
  EXPECT_FLOAT_EQ(scaled->color().a, 0.0f);
}

TEST_F(TweenTest, EndlessPulseSequenceKeepsLooping) {
  tinted->SetColor(Color::white().WithAlpha(0.4f));
  bool completed = false;
  // The second fade must take its start value when its turn comes, which is 0. Taken at creation
  // it would be 0.4, and the way back would be flat at 0.4 instead of passing 0.2 halfway.
  Sequence pulse = Sequence::Create()
                       .Append(Tween::Fade(tinted, 0.0f, 1.0f).SetEase(Ease::Linear))
                       .Append(Tween::Fade(tinted, 0.4f, 1.0f).SetEase(Ease::Linear))
                       .SetLoops(-1)
                       .OnComplete([&] { completed = true; });
  EXPECT_FLOAT_EQ(pulse.Duration(), 2.0f);
  // Sample the middle and the turning points of five cycles.
  for (int cycle = 0; cycle < 5; ++cycle) {
    // Four steps of 0.5 s make one 2 s cycle, so each round begins at the same phase as the one
    // before, provided that no time is lost when the sequence loops.
    StepFor(0.5f, 0.05f);
    EXPECT_NEAR(tinted->color().a, 0.2f, 1e-3f) << "cycle " << cycle << ", fading out";
    StepFor(0.5f, 0.05f);
    EXPECT_NEAR(tinted->color().a, 0.0f, 1e-3f) << "cycle " << cycle << ", bottom";
    StepFor(0.5f, 0.05f);
    EXPECT_NEAR(tinted->color().a, 0.2f, 1e-3f) << "cycle " << cycle << ", fading in";
    StepFor(0.5f, 0.05f);
    EXPECT_NEAR(tinted->color().a, 0.4f, 1e-3f) << "cycle " << cycle << ", top";
  }
  EXPECT_TRUE(pulse.IsPlaying());
  // Five cycles have been stepped, but 10 s summed from steps of 0.05 s may fall just short of the
  // last boundary, so the fifth loop need not be counted yet.
  EXPECT_GE(pulse.CompletedLoops(), 4);
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, ScalePulseStopsSilentlyWhenItsTargetIsDestroyed) {
  GameObject* arrow = Create("Arrow");
  arrow->transform()->SetLocalScale(Vector3{0.5f, 0.5f, 0.5f});
  int steps = 0;
  Sequence pulse = Sequence::Create()
                       .Append(Tween::Scale(arrow->transform(), 0.6f, 0.5f))
                       .Append(Tween::Scale(arrow->transform(), 0.5f, 0.5f))
                       .SetLoops(-1)
                       .OnStepComplete([&] { ++steps; });
  StepFor(0.5f);
  EXPECT_NEAR(arrow->transform()->localScale().x, 0.6f, 1e-4f);
  EXPECT_NEAR(arrow->transform()->localScale().z, 0.6f, 1e-4f) << "uniform";
  // Makes 2.1 s in total with cycles of 1 s, so two have ended and the third is under way. The
  // callback counts whole cycles; counting the inner tweens would give 4.
  StepFor(1.6f);
  EXPECT_EQ(steps, 2);
  // Destroyed in the middle of a cycle. The endless sequence has to notice the missing target, end
  // itself and call nothing more, hence the unchanged count below.
  Object::DestroyImmediate(arrow);
  StepFor(2.0f);
  EXPECT_FALSE(pulse.IsActive());
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, SequenceTimelinePlacesAppendJoinIntervalsAndCallbacks) {
  GameObject* go = Create("Box");
  std::vector<float> calls;
  // Timeline in seconds: wait 0 to 0.5, scale up 0.5 to 1.5 with the fade beside it from 0.5 to
  // 1.0, callback at 1.5, scale down 1.5 to 2.5. Join starts with the tween appended before it,
  // and what follows waits for the longer of the two.
  Sequence::Create()
      .AppendInterval(0.5f)
      .Append(Tween::Scale(go->transform(), 2.0f, 1.0f).SetEase(Ease::Linear))
      .Join(Tween::Fade(tinted, 0.0f, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { calls.push_back(static_cast<float>(Time::time())); })
      .Append(Tween::Scale(go->transform(), 1.0f, 1.0f).SetEase(Ease::Linear));
  StepFor(0.5f, 0.05f);
  EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-4f) << "the interval comes first";
  EXPECT_FLOAT_EQ(tinted->color().a, 1.0f);
  // Now at 1.0 s: the scale is halfway from 1 to 2 while the shorter fade has just ended. The
  // callback stays silent, as it waits for the scale.
  StepFor(0.5f, 0.05f);
  EXPECT_NEAR(go->transform()->localScale().x, 1.5f, 1e-3f);
  EXPECT_NEAR(tinted->color().a, 0.0f, 1e-4f) << "joined: it ran beside the scale tween";
  EXPECT_TRUE(calls.empty());
  StepFor(0.55f, 0.05f);
  ASSERT_EQ(calls.size(), 1u);
  // The callback runs in the first frame that reaches 1.5 s, so it may be up to one step of 0.05 s
  // late; the rest of the tolerance is for rounding.
  EXPECT_NEAR(calls[0], 1.5f, 0.051f);
  StepFor(1.0f, 0.05f);
  EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-4f);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, YoyoLoopsPlayEveryOtherCycleBackwards) {
  GameObject* go = Create("Box");
  Tween t =
      Tween::Scale(go->transform(), 3.0f, 1.0f).SetEase(Ease::Linear).SetLoops(4, LoopType::Yoyo);
  const float expected[] = {2.0f, 2.0f, 2.0f, 2.0f};  // midpoints of out, back, out, back
  // The midpoints are 2 in either direction, so only these ends prove the reversal. Loops that
  // restarted would end at 3 each time.
  const float ends[] = {3.0f, 1.0f, 3.0f, 1.0f};
  for (int i = 0; i < 4; ++i) {
    StepFor(0.5f, 0.05f);
    EXPECT_NEAR(go->transform()->localScale().x, expected[i], 1e-3f) << "cycle " << i;
    StepFor(0.5f, 0.05f);
    EXPECT_NEAR(go->transform()->localScale().x, ends[i], 1e-3f) << "cycle " << i;
  }
  EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
  GameObject* panel = Create("Panel");
  int second = 0;
  // The callback runs during the tween update and both kills by tag and adds a tween, so the
  // update has to cope with its list changing. The kill must not touch the fade started after it
  // under the same tag.
  Tween::Fade(tinted, 0.0f, 0.1f).SetId(panel).OnComplete([&] {
    Tween::Kill(panel);  // nothing else carries the tag
    Tween::Fade(tinted, 1.0f, 0.1f).SetId(panel).OnComplete([&] { ++second; });
  });
  // The first fade ends at about 0.1 s and the second needs 0.1 s more, so it is still running
  // here.
  StepFor(0.12f);
  EXPECT_TRUE(Tween::IsTweening(panel)) << "the tween started from the callback";
  StepFor(0.2f);
  EXPECT_EQ(second, 1);
  EXPECT_FLOAT_EQ(tinted->color().a, 1.0f);
}

TEST_F(TweenTest, LinkedTweenDiesWithItsLink) {
  GameObject* owner = Create("Owner");
  bool called = false;
  // The link is a different object from the fade's target. The target survives, so only the link
  // can end this tween.
  Tween t = Tween::Fade(tinted, 0.0f, 1.0f).SetLink(owner).OnComplete([&] { called = true; });
  Step();
  Object::DestroyImmediate(owner);
  // Longer than the 1 s fade, which would have reached alpha 0 if it had gone on.
  StepFor(1.5f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(called);
  EXPECT_GT(tinted->color().a, 0.0f);
}

TEST_F(TweenTest, ARuntimeResetDropsOldTweensAndTheNextOnesStillRun) {
  int oldCalls = 0;
  Tween::Fade(tinted, 0.0f, 0.1f).OnComplete([&] { ++oldCalls; });
  Sequence::Create().AppendInterval(0.05f).AppendCallback([&] { ++oldCalls; });
  Runtime::Instance().Reset();
  EXPECT_EQ(Tween::ActiveCount(), 0);
  // The scene and component from SetUp belong to the world before the reset, so both are made anew
  // before another tween starts.
  scene = SceneManager::CreateScene("Again");
  tinted = Create("Image")->AddComponent<Tinted>();
  Tween::Fade(tinted, 0.0f, 0.1f);
  // Also longer than the 0.1 s and 0.05 s of the old tweens, so a survivor would have called back
  // by now.
  StepFor(0.2f);
  EXPECT_EQ(oldCalls, 0);
  EXPECT_FLOAT_EQ(tinted->color().a, 0.0f) << "the tween hook came back after the reset";
}

TEST_F(TweenTest, DelayHoldsTheStartValueUntilItEnds) {
  Tween::Fade(tinted, 0.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
  StepFor(0.3f, 0.05f);
  tinted->SetColor(Color::white().WithAlpha(0.8f));  // captured only when the fade begins
  // At 0.75 s the fade is 0.25 s into its 0.5 s, so half of 0.8 is left: 0.4. Had the start value
  // been taken at creation, it would be 0.5.
  StepFor(0.45f, 0.05f);
  EXPECT_NEAR(tinted->color().a, 0.4f, 1e-3f);
}

TEST(Ease, CurvesRunFromZeroToOneWithTheirShapes) {
  struct Case {
    Ease ease;
    float atHalf;
  };
  // Halfway values follow from the powers: 0.5 squared is 0.25 and cubed 0.125, and the Out forms
  // mirror them as 0.75 and 0.875. The InOut curves are symmetric and pass through 0.5.
  const Case cases[] = {
      {Ease::Linear, 0.5f},    {Ease::InQuad, 0.25f},   {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f}, {Ease::InCubic, 0.125f}, {Ease::OutCubic, 0.875f},
      {Ease::InOutSine, 0.5f}, {Ease::InOutBack, 0.5f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-5f) << static_cast<int>(c.ease);
  }
  // Walks the enum by number from 0 up to InOutBack, so an ease placed after that one would not be
  // covered.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBack); ++e) {
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f) << e;
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f) << e;
  }
  float peak = 0;
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, EaseValue(Ease::OutBack, i / 100.0f));
  EXPECT_GT(peak, 1.05f) << "out back overshoots before settling";
}

}  // namespace
