/*
 * Checks the delivery rules of the process-wide event bus: who is called, how often and in what
 * order. A listener is a target together with one of its methods; StartListening appends it to the
 * list of an event type, TriggerEvent calls that list synchronously, and StopListening removes the
 * entries equal to the pair it is given. The tests let small listeners count their calls or write
 * to a shared log, and compare the result with the expected sequence. Since the bus outlives each
 * test, the fixture empties it on both sides.
 */
#include "game/spine/EventManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/HeadlessWorld.h"

namespace {

// The bus is process-wide; each test starts and ends with it empty.
class EventBus : public HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    bus().eventDictionary.clear();
  }
  // Tests subscribe objects on their own stack, which are gone by now, so the entries are dropped
  // before the world is torn down.
  void TearDown() override {
    bus().eventDictionary.clear();
    HeadlessWorld::TearDown();
  }
  static EventManager& bus() { return EventManager::Instance(); }
};

// Subscribes the way every component of the game does: when enabled, and leaves when disabled.
class WinListener : public engine::Behaviour {
 public:
  void OnEnable() override {
    EventManager::Instance().StartListening(GameEventType::PLAYER_WON, this, &WinListener::OnWon);
  }
  // Must name the same event, target and method as OnEnable, because the entry is found by
  // comparing them; otherwise it would stay subscribed.
  void OnDisable() override {
    EventManager::Instance().StopListening(GameEventType::PLAYER_WON, this, &WinListener::OnWon);
  }
  void OnWon() { ++wins; }
  int wins = 0;
};

// Has two handlers so that a test can tell listeners apart by method on the same target. The log
// may be null as long as no handler runs.
struct Recorder {
  std::vector<std::string>* log;
  std::string name;
  void Heard() { log->push_back(name); }
  void Other() { log->push_back(name + " other"); }
};

struct Base {
  int calls = 0;
  void OnFailed() { ++calls; }
};
// &Base::OnFailed is a pointer to a member of Base, so subscribing it with a Derived target needs
// the conversion between the two.
struct Derived : Base {
  int own = 0;
};

}  // namespace

TEST_F(EventBus, TriggerOrStopWithoutListenersDoesNothing) {
  // The null log makes sure that no handler is expected to run: Heard would dereference it.
  Recorder r{nullptr, "r"};
  bus().TriggerEvent(GameEventType::PLAYER_WON);
  bus().StopListening(GameEventType::PLAYER_FAILED, &r, &Recorder::Heard);
  EXPECT_TRUE(bus().eventDictionary.empty()) << "only subscribing creates an event";
}

TEST_F(EventBus, ComponentHearsEachEventOnceWhileEnabledAndNeverWhileDisabled) {
  auto* listener = Create("Screen")->AddComponent<WinListener>();
  int expected = 0;
  // Repeating the cycle exposes a subscription that is left behind or doubled: wins would then
  // grow by more than one per trigger.
  for (int cycle = 0; cycle < 3; ++cycle) {
    bus().TriggerEvent(GameEventType::PLAYER_WON);
    EXPECT_EQ(listener->wins, ++expected) << "enabled, cycle " << cycle;
    listener->SetEnabled(false);
    bus().TriggerEvent(GameEventType::PLAYER_WON);
    EXPECT_EQ(listener->wins, expected) << "disabled, cycle " << cycle;
    listener->SetEnabled(true);
  }
  listener->SetEnabled(false);
  // Looked up with count() first, since operator[] would insert an empty event and make the next
  // check pass for a missing one.
  ASSERT_EQ(bus().eventDictionary.count(GameEventType::PLAYER_WON), 1u) << "an emptied event stays";
  EXPECT_EQ(bus().eventDictionary[GameEventType::PLAYER_WON].Count(), 0);
}

TEST_F(EventBus, StopWithAFreshListenerRemovesEveryEqualOneAndNothingElse) {
  std::vector<std::string> log;
  Recorder a{&log, "a"}, b{&log, "b"};
  const auto type = GameEventType::BALL_DESTROYED;
  bus().StartListening(type, &a, &Recorder::Heard);
  bus().StartListening(type, &a, &Recorder::Heard);  // the same pair twice is heard twice
  bus().StartListening(type, &a, &Recorder::Other);
  bus().StartListening(type, &b, &Recorder::Heard);
  bus().TriggerEvent(type);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "a other", "b"}));

  log.clear();
  bus().StopListening(type, &a,
                      &Recorder::Heard);  // a new listener value, equal by target and operation
  // Both Heard entries of a are gone after one call, while a's other method and b's Heard remain.
  bus().TriggerEvent(type);
  EXPECT_EQ(log, (std::vector<std::string>{"a other", "b"}));

  // A handler declared in a base class binds to the derived object.
  Derived d;
  bus().StartListening(GameEventType::PLAYER_FAILED, &d, &Base::OnFailed);
  bus().TriggerEvent(GameEventType::PLAYER_FAILED);
  bus().StopListening(GameEventType::PLAYER_FAILED, &d, &Base::OnFailed);
  // The listener is already removed, so calls stays at 1 from the first trigger.
  bus().TriggerEvent(GameEventType::PLAYER_FAILED);
  EXPECT_EQ(d.calls, 1);
}

TEST_F(EventBus, ListenersAreCalledInSubscriptionOrder) {
  std::vector<std::string> log;
  Recorder first{&log, "first"}, second{&log, "second"}, third{&log, "third"};
  for (Recorder* r : {&second, &first, &third})
    bus().StartListening(GameEventType::PLAYER_WON, r, &Recorder::Heard);
  // Leaving and joining again gives up the old place: second, first, third becomes second, third,
  // and then first is added at the end.
  bus().StopListening(GameEventType::PLAYER_WON, &first, &Recorder::Heard);
  bus().StartListening(GameEventType::PLAYER_WON, &first, &Recorder::Heard);
  bus().TriggerEvent(GameEventType::PLAYER_WON);
  EXPECT_EQ(log, (std::vector<std::string>{"second", "third", "first"}));
}

TEST_F(EventBus, EventTriggeredDuringDeliveryIsDeliveredCompletelyFirst) {
  std::vector<std::string> log;
  // Carries its own log pointer because a local struct cannot use the local variables of the
  // enclosing function.
  struct Tutorial {
    std::vector<std::string>* log;
    void OnBallDestroyed() {
      log->push_back("tutorial");
      EventManager::Instance().TriggerEvent(GameEventType::UNPAUSE_BALLS);
      log->push_back("tutorial done");
    }
  } tutorial{&log};
  Recorder chain{&log, "chain unpaused"}, wizard{&log, "wizard unpaused"}, screen{&log, "screen"};

  bus().StartListening(GameEventType::BALL_DESTROYED, &tutorial, &Tutorial::OnBallDestroyed);
  bus().StartListening(GameEventType::BALL_DESTROYED, &screen, &Recorder::Heard);
  bus().StartListening(GameEventType::UNPAUSE_BALLS, &chain, &Recorder::Heard);
  bus().StartListening(GameEventType::UNPAUSE_BALLS, &wizard, &Recorder::Heard);
  bus().TriggerEvent(GameEventType::BALL_DESTROYED);
  // The nested event runs inside the tutorial's handler, before screen hears the outer one. A bus
  // that queued events would log "tutorial done" and "screen" ahead of both unpaused entries.
  EXPECT_EQ(log, (std::vector<std::string>{"tutorial", "chain unpaused", "wizard unpaused",
                                           "tutorial done", "screen"}));
}
