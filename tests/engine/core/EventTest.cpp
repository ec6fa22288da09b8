/*
 * Checks how an event stores its listeners and calls them: order, equality, duplicates, changes
 * made during a delivery, copies and connections. Listeners append to a log that outlives them,
 * and each test compares the whole log, so an extra, missing or misplaced call fails it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

using engine::Event;

namespace {
// Log entries encode who heard what: listener 2 hearing 7 logs 207, and the Other handler logs the
// negative, so both members of one object can be told apart.
struct Listener {
  std::vector<int>* log;
  int id;
  void On(int v) { log->push_back(id * 100 + v); }
  void Other(int v) { log->push_back(-(id * 100 + v)); }
};
}  // namespace

TEST(Event, DeliversInSubscriptionOrder) {
  std::vector<int> log;
  Listener a{&log, 1}, b{&log, 2};
  Event<int> e;
  e.Add(&b, &Listener::On);
  e.Add(&a, &Listener::On);
  e.Invoke(7);
  EXPECT_EQ(log, (std::vector<int>{207, 107}));
}

TEST(Event, EqualityIsTargetAndMember) {
  std::vector<int> log;
  Listener a{&log, 1}, b{&log, 2};
  Event<int> e;
  e.Add(&a, &Listener::On);
  e.Add(&a, &Listener::Other);
  e.Add(&b, &Listener::On);
  // Of a.On, a.Other and b.On only the first matches both target and member, which leaves -101 and
  // 201 for value 1.
  e.Remove(&a, &Listener::On);     // a fresh, equal listener removes the earlier one
  e.Remove(&b, &Listener::Other);  // not subscribed: nothing happens
  e.Invoke(1);
  EXPECT_EQ(log, (std::vector<int>{-101, 201}));
}

TEST(Event, RemoveTakesTheMostRecentDuplicate) {
  std::vector<int> log;
  Listener a{&log, 1};
  Event<int> e;
  e.Add(&a, &Listener::On);
  e.Add(&a, &Listener::On);
  EXPECT_EQ(e.Count(), 2);
  // One Remove takes one of the two equal subscriptions, so value 3 is heard once.
  e.Remove(&a, &Listener::On);
  e.Invoke(3);
  EXPECT_EQ(log, (std::vector<int>{103}));
}

TEST(Event, ReentrantDeliveryCompletesNestedFirst) {
  std::vector<std::string> log;
  Event<int> e;
  int key1 = 0, key2 = 0;
  e.Add(&key1, [&](int v) {
    log.push_back("first " + std::to_string(v));
    // Recurses for 0 only, which ends the nesting. The inner delivery of 1 reaches both listeners
    // before the outer one goes on to "second 0".
    if (v == 0) e.Invoke(1);
  });
  e.Add(&key2, [&](int v) { log.push_back("second " + std::to_string(v)); });
  e.Invoke(0);
  EXPECT_EQ(log, (std::vector<std::string>{"first 0", "first 1", "second 1", "second 0"}));
}

TEST(Event, ListenerRemovedDuringDeliveryIsSkippedAndOneAddedWaitsForTheNext) {
  std::vector<int> log;
  Event<int> e;
  int k1 = 0, k2 = 0, k3 = 0;
  e.Add(&k1, [&](int) {
    log.push_back(1);
    // The key alone identifies a lambda's subscription, as lambdas can't be compared.
    e.Remove(&k2);
    e.Add(&k3, [&](int) { log.push_back(3); });
  });
  e.Add(&k2, [&](int) { log.push_back(2); });
  e.Invoke(0);
  EXPECT_EQ(log, (std::vector<int>{1}));
  log.clear();
  // Without this the first lambda would run again and subscribe another copy of the third.
  e.Remove(&k1);
  e.Invoke(0);
  EXPECT_EQ(log, (std::vector<int>{3}));
}

TEST(Event, RemovalFromACopyLeavesTheOriginalsDeliveryAlone) {
  std::vector<int> log;
  Listener a{&log, 1};
  Event<int> e;
  e.Add(&a, &Listener::On);
  Event<int> copy = e;
  // The copy has its own listener list: the original still logs 101, and the copy's call with 2
  // logs nothing.
  copy.Remove(&a, &Listener::On);
  e.Invoke(1);
  copy.Invoke(2);
  EXPECT_EQ(log, (std::vector<int>{101}));
}

TEST(Event, ConnectionRemovesItsListenerOnceAndOutlivesItsEvent) {
  std::vector<int> log;
  Listener a{&log, 1};
  engine::Connection kept;
  {
    Event<int> e;
    engine::Connection c = e.Connect(&a, &Listener::On);
    // Declared outside the scope, so it is still alive after the event's destruction.
    kept = e.Connect(&a, &Listener::Other);
    e.Invoke(1);
    c.Disconnect();
    c.Disconnect();  // a second call is harmless
    // Only the Other listener remains, so value 2 adds -102.
    e.Invoke(2);
    EXPECT_TRUE(kept.connected());
  }
  EXPECT_FALSE(kept.connected());  // the event is gone; disconnecting now must not touch it
  kept.Disconnect();
  EXPECT_EQ(log, (std::vector<int>{101, -101, -102}));
}
