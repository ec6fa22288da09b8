/*
 * Checks in which frame a coroutine resumes for each kind of wait used here, and what ends it
 * early. Runner's coroutines leave their trace in log or ticks; a test starts one, steps the world
 * by known amounts and reads that trace together with runningCoroutines(). The fixture adds a new
 * Runner for every test, so both traces start out empty.
 */
#include <vector>

#include "tests/engine/HeadlessWorld.h"

using namespace engine;

namespace {
class Runner : public Behaviour {
 public:
  std::vector<std::string> log;
  Coroutine Waits(float seconds) {
    log.push_back("begin");
    co_await WaitForSeconds{seconds};
    log.push_back("after game wait");
  }
  Coroutine WaitsReal(float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    log.push_back("after real wait");
  }
  Coroutine Inner() {
    log.push_back("inner begin");
    co_await NextFrame{};
    log.push_back("inner end");
  }
  Coroutine Outer() {
    co_await Inner();
    log.push_back("outer end");
  }
  int ticks = 0;
  // Counts before it waits, so the first tick falls inside StartCoroutine and three ticks take
  // just two frames.
  Coroutine EveryEndOfFrame() {
    for (int i = 0; i < 3; ++i) {
      ++ticks;
      co_await WaitForEndOfFrame{};
    }
  }
  Coroutine EndOfFrame() {
    co_await WaitForEndOfFrame{};
    log.push_back("end of frame " + std::to_string(Time::frameCount()));
  }
};

class Routines : public HeadlessWorld {
 protected:
  Runner* r = nullptr;
  void SetUp() override {
    HeadlessWorld::SetUp();
    r = Create()->AddComponent<Runner>();
  }
};
}  // namespace

TEST_F(Routines, RunsAtOnceUpToTheFirstWait) {
  r->StartCoroutine(r->Waits(0.2f));
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));
  // 0.15 s stays short of the 0.2 s wait; the later 0.1 s brings the total to 0.25 s, one step
  // past it, which leaves room for float rounding.
  StepFor(0.15f, 0.05f);
  EXPECT_EQ(r->log.size(), 1u);
  StepFor(0.1f, 0.05f);
  EXPECT_EQ(r->log.back(), "after game wait");
  EXPECT_EQ(r->runningCoroutines(), 0);
}

TEST_F(Routines, GameTimeWaitsStopAtTimeScaleZeroRealtimeOnesDoNot) {
  Time::SetTimeScale(0);
  r->StartCoroutine(r->Waits(0.1f));
  r->StartCoroutine(r->WaitsReal(0.1f));
  StepFor(1.0f, 0.05f);
  // There is one "begin" because WaitsReal logs nothing before its wait. At scale 0 the full
  // second adds nothing to the game-time wait.
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "after real wait"}));
  Time::SetTimeScale(1);
  StepFor(0.2f, 0.05f);
  EXPECT_EQ(r->log.back(), "after game wait");
}

TEST_F(Routines, ZeroSecondWaitStillWaitsAFrame) {
  r->StartCoroutine(r->Waits(0.0f));
  EXPECT_EQ(r->log.size(), 1u);
  Step();
  EXPECT_EQ(r->log.size(), 2u);
}

TEST_F(Routines, NestedRoutineRunsToItsEndFirst) {
  r->StartCoroutine(r->Outer());
  EXPECT_EQ(r->log, (std::vector<std::string>{"inner begin"}));
  // A single step finishes both routines: the end of Inner resumes Outer at once, without costing
  // another frame.
  Step();
  EXPECT_EQ(r->log, (std::vector<std::string>{"inner begin", "inner end", "outer end"}));
}

TEST_F(Routines, EndOfFrameWaitResumesInTheSameFrameAfterRendering) {
  int renderFrame = -1;
  Runtime::Instance().AddHook(Runtime::Phase::Render, this, [&] {
    renderFrame = static_cast<int>(Time::frameCount());
    // Holds in both steps: in the first no routine has been started, and in the second the wait
    // may resume only after this phase.
    EXPECT_TRUE(r->log.empty());
  });
  Step();
  r->StartCoroutine(r->EndOfFrame());
  Step();
  ASSERT_EQ(r->log.size(), 1u);
  EXPECT_EQ(r->log[0], "end of frame " + std::to_string(renderFrame));
}

TEST_F(Routines, RoutinesEndWithTheirBehaviourOrObject) {
  r->StartCoroutine(r->Waits(0.1f));
  r->gameObject()->SetActive(false);
  // Deactivation ends the routine immediately, with no step in between.
  EXPECT_EQ(r->runningCoroutines(), 0);
  r->gameObject()->SetActive(true);
  r->StartCoroutine(r->Waits(0.1f));
  // Ref tests false once its object is destroyed, which the plain pointer r cannot show.
  Ref<Runner> h = r;
  Object::DestroyImmediate(r->gameObject());
  EXPECT_FALSE(h);
  StepFor(0.3f);  // nothing resumes a destroyed routine (sanitizers would catch it)
}

TEST_F(Routines, ALoopOnEndOfFrameRunsOncePerFrame) {
  r->StartCoroutine(r->EveryEndOfFrame());
  EXPECT_EQ(r->ticks, 1);
  Step();
  EXPECT_EQ(r->ticks, 2);
  Step();
  EXPECT_EQ(r->ticks, 3);
  // This frame resumes the routine after its third tick, the loop condition fails and the routine
  // ends.
  Step();
  EXPECT_EQ(r->runningCoroutines(), 0);
}
