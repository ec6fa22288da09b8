/*
 * Checks the order of behaviour callbacks through creation, activation, frames, destruction and
 * quitting. Probes write each callback they get to one global log; a test acts on the scene, steps
 * frames by hand and takes the log to compare it whole. Later tests cover what follows from that
 * life cycle: event subscriptions that end with their listener, and hooks that run at quit.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/HeadlessWorld.h"

using namespace engine;

namespace {
std::vector<std::string> g_log;

// Logs each callback under its tag. onUpdate lets a test act from inside a frame's update, where
// creation and destruction have their own timing rules.
class Probe : public Behaviour {
 public:
  std::string tag = "p";
  void Awake() override { g_log.push_back(tag + ".Awake"); }
  void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
  void Start() override { g_log.push_back(tag + ".Start"); }
  void Update() override {
    g_log.push_back(tag + ".Update");
    if (onUpdate) onUpdate(this);
  }
  void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
  void OnApplicationQuit() override { g_log.push_back(tag + ".OnApplicationQuit"); }
  std::function<void(Probe*)> onUpdate;
};

class Lifecycle : public HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    // The log is global, so entries left by an earlier test are dropped here.
    g_log.clear();
  }
  Probe* AddProbe(GameObject* go, const std::string& tag) {
    // Set the tag before Awake runs: build inside a batch.
    LifecycleBatch batch;
    // The batch holds Awake and OnEnable back until it goes out of scope on return. Without it
    // they would be logged under the default tag "p".
    auto* p = go->AddComponent<Probe>();
    p->tag = tag;
    return p;
  }
  // Returns the log and leaves it empty, so the next check sees new entries only.
  std::vector<std::string> Take() { return std::exchange(g_log, {}); }
};
using V = std::vector<std::string>;
}  // namespace

TEST_F(Lifecycle, ActiveObjectWakesAtCreationAndStartsBeforeFirstUpdate) {
  AddProbe(Create(), "a");
  EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
  Step();
  EXPECT_EQ(Take(), (V{"a.Start", "a.Update"}));
  Step();
  EXPECT_EQ(Take(), (V{"a.Update"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationOnly) {
  GameObject* go = Create();
  // Deactivated before the probe is added, so the probe gets no Awake and the frame below passes
  // it by.
  go->SetActive(false);
  Probe* p = AddProbe(go, "a");
  Step();
  EXPECT_TRUE(Take().empty());
  go->SetActive(true);
  EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
  go->SetActive(false);
  go->SetActive(true);
  // Awake does not come again: later switches give just the disable and enable pair.
  EXPECT_EQ(Take(), (V{"a.OnDisable", "a.OnEnable"}));
  p->SetEnabled(false);
  // A repeated SetEnabled with the same value sends no second OnDisable.
  p->SetEnabled(false);
  p->SetEnabled(true);
  EXPECT_EQ(Take(), (V{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(Lifecycle, DeactivatingParentDisablesChildrenAndKeepsTheirOwnState) {
  GameObject* parent = Create("parent");
  GameObject* child = Create("child");
  child->transform()->SetParent(parent->transform());
  AddProbe(child, "c");
  Take();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(Take(), (V{"c.OnDisable"}));
  // The child was already disabled through its parent, so this logs nothing; it changes only the
  // child's own state.
  child->SetActive(false);
  parent->SetActive(true);
  EXPECT_TRUE(Take().empty());  // the child stays inactive by its own state
}

TEST_F(Lifecycle, DestroyDuringUpdateIsDeferredToTheEndOfTheFrame) {
  Probe* a = AddProbe(Create("A"), "a");
  Probe* b = AddProbe(Create("B"), "b");
  Ref<Probe> handle = b;
  a->onUpdate = [&](Probe*) {
    // Runs in both frames. By the second one the handle has become null, so Destroy isn't called
    // again.
    if (handle) Object::Destroy(handle->gameObject());
  };
  Take();
  Step();
  // b still updates this frame, then goes, disabled before destroyed.
  EXPECT_EQ(Take(),
            (V{"a.Start", "b.Start", "a.Update", "b.Update", "b.OnDisable", "b.OnDestroy"}));
  EXPECT_FALSE(handle);
  EXPECT_EQ(handle.get(), nullptr);
  Step();
  EXPECT_EQ(Take(), (V{"a.Update"}));
}

TEST_F(Lifecycle, DestroyWithDelayWaitsGameTime) {
  GameObject* go = Create();
  Ref<GameObject> h = go;
  Object::Destroy(go, 0.5f);
  // Four steps of 0.1 stay short of the 0.5 second delay; two more bring the total to 0.6 and pass
  // it.
  StepFor(0.4f, 0.1f);
  EXPECT_TRUE(h);
  StepFor(0.2f, 0.1f);
  EXPECT_FALSE(h);
}

TEST_F(Lifecycle, DestroyImmediateActsNowAndTakesChildren) {
  GameObject* parent = Create("parent");
  GameObject* child = Create("child");
  child->transform()->SetParent(parent->transform());
  AddProbe(child, "c");
  Ref<GameObject> hc = child;
  Ref<Transform> ht = child->transform();
  Take();
  // The child hangs below the parent by its transform, and goes within this call, without a frame
  // being stepped. Handles to both the child and its transform read as null afterwards.
  Object::DestroyImmediate(parent);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(ht);
  EXPECT_EQ(Take(), (V{"c.OnDisable", "c.OnDestroy"}));
  EXPECT_TRUE(scene->allObjects().empty());
}

TEST_F(Lifecycle, ComponentCreatedDuringUpdateStartsNextFrame) {
  GameObject* go = Create();
  Probe* a = AddProbe(go, "a");
  a->onUpdate = [&](Probe* self) {
    self->onUpdate = nullptr;
    AddProbe(go, "n");
  };
  Take();
  Step();
  // The new component wakes at once, in the middle of the frame, but gets neither Start nor Update
  // in it.
  EXPECT_EQ(Take(), (V{"a.Start", "a.Update", "n.Awake", "n.OnEnable"}));
  Step();
  // Pending starts run before the frame's updates, so n.Start precedes even a.Update.
  EXPECT_EQ(Take(), (V{"n.Start", "a.Update", "n.Update"}));
}

TEST_F(Lifecycle, DisabledBehaviourGetsNoStartOrUpdate) {
  Probe* p = AddProbe(Create(), "a");
  // It has already woken but had no frame yet, so its Start is still owed and comes in the first
  // frame after it is enabled again.
  p->SetEnabled(false);
  Take();
  Step();
  EXPECT_TRUE(Take().empty());
  p->SetEnabled(true);
  Step();
  EXPECT_EQ(Take(), (V{"a.OnEnable", "a.Start", "a.Update"}));
}

namespace {
// Global, so it outlives the subscribers and can still be invoked after they are destroyed.
Event<int> g_ping;
class Subscriber : public Behaviour {
 public:
  std::vector<int> heard;
  // Subscribe ties the subscription to the enabled state, so OnEnable can subscribe afresh each
  // time and no OnDisable is needed.
  void OnEnable() override { Subscribe(g_ping, &Subscriber::Hear); }
  void Hear(int v) { heard.push_back(v); }
};
}  // namespace

TEST_F(Lifecycle, SubscriptionsEndWhenDisabledAndWhenDestroyed) {
  GameObject* go = Create();
  auto* s = go->AddComponent<Subscriber>();
  g_ping.Invoke(1);
  s->SetEnabled(false);
  g_ping.Invoke(2);
  s->SetEnabled(true);
  g_ping.Invoke(3);
  // 2 was sent while disabled. 3 is heard once, so enabling again did not leave a double
  // subscription.
  EXPECT_EQ(s->heard, (std::vector<int>{1, 3}));
  Object::DestroyImmediate(go);
  EXPECT_EQ(g_ping.Count(), 0);
  g_ping.Invoke(4);  // must not reach the destroyed subscriber
}

namespace {
// Listens the old way, with a plain Add and no removal: only the delivery can protect it.
class Bystander : public Behaviour {
 public:
  // Points to the test's own vector, so the record can be read after the listener is gone.
  std::vector<int>* heard = nullptr;
  std::function<void()> onHear;
  void Hear(int v) {
    heard->push_back(v);
    if (onHear) onHear();
  }
};
}  // namespace

TEST_F(Lifecycle, DeliverySkipsListenersDestroyedBeforeOrDuringIt) {
  // Under ASan a call into a freed listener is a heap-use-after-free, not just a wrong log.
  Event<int> ping;
  std::vector<int> heard;
  auto make = [&](const char* name) {
    auto* b = Create(name)->AddComponent<Bystander>();
    b->heard = &heard;
    ping.Add(b, &Bystander::Hear);
    return b;
  };
  Bystander* first = make("first");
  Bystander* second = make("second");
  Bystander* third = make("third");
  int lambdaCalls = 0;
  // The lambda is keyed to third as an Object, so it falls silent when third is destroyed even
  // though it captures nothing of it.
  ping.Add(static_cast<const Object*>(third), [&](int) { ++lambdaCalls; });

  first->onHear = [&] { Object::DestroyImmediate(second->gameObject()); };
  ping.Invoke(1);  // second goes inside first's handler
  // One entry from first and one from third; second was destroyed before its turn.
  EXPECT_EQ(heard, (std::vector<int>{1, 1}));
  EXPECT_EQ(lambdaCalls, 1);

  first->onHear = nullptr;
  Object::DestroyImmediate(third);  // the component alone, its object stays
  ping.Invoke(2);
  EXPECT_EQ(heard, (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(lambdaCalls, 1);
}

TEST_F(Lifecycle, QuitTellsBehavioursThenRunsEachQuitHookOnceInOrder) {
  AddProbe(Create("a"), "a");
  Runtime& rt = Runtime::Instance();
  // Hooks are identified by address, so the array merely supplies five distinct keys; its contents
  // don't matter.
  const char keys[5] = {};
  rt.AddHook(Runtime::Phase::Quit, &keys[0], [] { g_log.push_back("hook 1"); });
  rt.AddHook(Runtime::Phase::Quit, &keys[1], [] { g_log.push_back("removed"); });
  rt.AddHook(Runtime::Phase::Quit, &keys[2], [] {
    // A throwing hook is logged as an error and the ones after it still run.
    g_log.push_back("hook 3");
    throw std::runtime_error("disk full");
  });
  rt.AddHook(Runtime::Phase::Quit, &keys[3], [&rt, &keys] {
    g_log.push_back("hook 4");
    rt.AddHook(Runtime::Phase::Quit, &keys[4], [] { g_log.push_back("added while quitting"); });
  });
  // Reusing a key replaces the hook but keeps its place, so this one still runs first.
  rt.AddHook(Runtime::Phase::Quit, &keys[0], [] { g_log.push_back("hook 1, replaced"); });
  rt.RemoveHook(Runtime::Phase::Quit, &keys[1]);
  Take();
  std::vector<std::string> errors;
  // Captures error lines for the check below. The previous sink is put back right after Quit,
  // since this one refers to a local vector.
  Log::Sink previous = Log::SetSink([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) errors.push_back(line);
  });
  EXPECT_FALSE(rt.quitRequested());
  rt.Quit();
  Log::SetSink(previous);
  EXPECT_TRUE(rt.quitRequested());
  // The hook that "hook 4" adds during the quit still runs in that same Quit.
  EXPECT_EQ(Take(), (V{"a.OnApplicationQuit", "hook 1, replaced", "hook 3", "hook 4",
                       "added while quitting"}));
  EXPECT_EQ(errors, (V{"quit: a hook failed: disk full"}));
  rt.Quit();
  EXPECT_EQ(Take(), V{"a.OnApplicationQuit"}) << "the hooks are forgotten once run";
}
