#include "engine/core/Runtime.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

// Never destroyed: scenes closed by exit handlers still unregister their behaviours here.
Runtime& Runtime::Instance() {
  static Runtime* runtime = new Runtime();
  return *runtime;
}

void Runtime::AddHook(Phase phase, const void* key, Hook hook) {
  auto& v = hooks_[static_cast<int>(phase)];
  for (HookEntry& e : v)
    if (e.key == key) {
      e.fn = std::move(hook);
      return;
    }
  v.push_back({key, std::move(hook)});
}

void Runtime::RemoveHook(Phase phase, const void* key) {
  auto& v = hooks_[static_cast<int>(phase)];
  v.erase(std::remove_if(v.begin(), v.end(), [&](const HookEntry& e) { return e.key == key; }),
          v.end());
}

bool Runtime::HasHook(Phase phase, const void* key) const {
  const auto& v = hooks_[static_cast<int>(phase)];
  return std::any_of(v.begin(), v.end(), [&](const HookEntry& e) { return e.key == key; });
}

void Runtime::RunHooks(Phase phase) {
  auto hooks = hooks_[static_cast<int>(phase)];  // hooks may remove themselves
  for (auto& h : hooks) h.fn();
}

void Runtime::Register(Behaviour* b) {
  behaviours_.push_back(b);
  behaviourIds_.push_back(b->GetInstanceID());
}

void Runtime::Unregister(Behaviour* b) {
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (behaviours_[i] == b) {
      behaviours_[i] = nullptr;
      needsCompact_ = true;
    }
}

void Runtime::Compact() {
  if (!needsCompact_) return;
  size_t w = 0;
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (behaviours_[i] && Object::IsAlive(behaviourIds_[i])) {
      behaviours_[w] = behaviours_[i];
      behaviourIds_[w] = behaviourIds_[i];
      ++w;
    }
  behaviours_.resize(w);
  behaviourIds_.resize(w);
  needsCompact_ = false;
}

void Runtime::ScheduleDestroy(int instanceId, float delay) {
  destroys_.push_back({instanceId, Time::time() + std::max(0.0f, delay), Time::frameCount()});
}

void Runtime::ProcessDestroys(bool all) {
  if (destroys_.empty()) return;
  std::vector<PendingDestroy> due, keep;
  for (auto& d : destroys_) (all || d.due <= Time::time() ? due : keep).push_back(d);
  destroys_ = std::move(keep);
  for (auto& d : due)
    if (Object* o = Object::FindByInstanceId(d.id)) Object::DestroyImmediate(o);
}

void Runtime::Step(float dt) {
  auto& t = Time::s_;
  t.frameCount++;
  t.unscaledDeltaTime = dt;
  t.deltaTime = dt * t.timeScale;
  t.time += t.deltaTime;
  t.realtime += dt;
  Debug::ClearGizmos();

  RunHooks(Phase::PollInput);
  RunHooks(Phase::UIEvents);

  // Walk a snapshot of the registry; entries destroyed meanwhile are skipped by id.
  auto each = [this](auto&& fn) {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
      Behaviour* b = behaviours_[i];
      if (!b || !Object::IsAlive(behaviourIds_[i])) continue;
      fn(b);
    }
  };

  // Fixed steps at the fixed rate of game time (at most a few per frame, so a stall cannot spiral).
  fixedAccumulator_ += t.deltaTime;
  int fixedSteps = 0;
  while (fixedAccumulator_ >= t.fixedDeltaTime && fixedSteps < 8) {
    fixedAccumulator_ -= t.fixedDeltaTime;
    ++fixedSteps;
    each([](Behaviour* b) {
      if (b->started() && b->isActiveAndEnabled()) b->FixedUpdate();
    });
  }
  if (fixedSteps == 8) fixedAccumulator_ = 0;

  // Start for every behaviour that has not had it, then Update.
  each([](Behaviour* b) {
    if (!b->started() && b->awoken() && b->isActiveAndEnabled()) b->InternalStart();
  });
  each([](Behaviour* b) {
    if (b->started() && b->isActiveAndEnabled()) b->Update();
  });
  each([](Behaviour* b) {
    if (b->runningCoroutines() > 0) b->ResumeRoutines(false);
  });

  each([](Behaviour* b) {
    if (b->started() && b->isActiveAndEnabled()) b->LateUpdate();
  });
  RunHooks(Phase::LateUpdate);

  RunHooks(Phase::Render);

  each([](Behaviour* b) {
    if (b->runningCoroutines() > 0) b->ResumeRoutines(true);
  });
  RunHooks(Phase::EndOfFrame);
  ProcessDestroys(false);
  SceneManager::ProcessPendingLoad();
  Compact();
  Input::BeginFrame();
}

void Runtime::Quit() {
  quitRequested_ = true;
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (behaviours_[i] && Object::IsAlive(behaviourIds_[i])) behaviours_[i]->OnApplicationQuit();
  // One hook at a time off the front, so a hook may add or remove others while quitting.
  auto& hooks = hooks_[static_cast<int>(Phase::Quit)];
  while (!hooks.empty()) {
    Hook fn = std::move(hooks.front().fn);
    hooks.erase(hooks.begin());
    // A failing hook must not keep the later ones (saving progress among them) from running.
    try {
      if (fn) fn();
    } catch (const std::exception& e) {
      Log::Error("quit", std::string("a hook failed: ") + e.what());
    }
  }
}

void Runtime::Reset() {
  SceneManager::CloseAll();
  for (auto& h : hooks_) h.clear();
  behaviours_.clear();
  behaviourIds_.clear();
  destroys_.clear();
  quitRequested_ = false;
  needsCompact_ = false;
  fixedAccumulator_ = 0;
  Time::s_ = Time::State{};
  Input::Reset();
  Debug::ClearGizmos();
}

}  // namespace engine
