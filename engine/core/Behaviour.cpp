/*
 * Calls a behaviour's life-cycle methods and runs its coroutines. The Internal methods use flags
 * to call Awake and Start at most once and to keep OnEnable and OnDisable in turn. StartCoroutine
 * runs a routine up to its first unfinished wait, and ResumeRoutines goes on with the waiting
 * ones; both use Advance. A routine may destroy its own behaviour, so the instance id is checked
 * after running one, before members are touched again.
 */
#include "engine/core/Behaviour.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {
double GameTimeNow() { return Time::time(); }
double RealTimeNow() { return Time::realtimeSinceStartup(); }
long FrameNow() { return Time::frameCount(); }
namespace {
bool g_inEndOfFramePass = false;
}
bool InEndOfFramePass() { return g_inEndOfFramePass; }
}  // namespace detail

namespace {
// Starts at 1, since StartCoroutine returns 0 for a routine that didn't start.
RoutineId g_nextRoutine = 1;
}

Behaviour::~Behaviour() {
  subscriptions_.clear();
  for (auto& r : routines_) Coroutine::DestroyChain(r.handle);
  routines_.clear();
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject() && gameObject()->activeInHierarchy() && Object::IsAlive(this);
}

void Behaviour::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!gameObject() || !gameObject()->activeInHierarchy() || !awoken_) return;
  if (on)
    InternalEnable();
  else
    InternalDisable();
}

void Behaviour::InternalAwake() {
  if (awoken_) return;
  awoken_ = true;
  Awake();
}

void Behaviour::InternalEnable() {
  if (onEnableCalled_ || !enabled_ || !Object::IsAlive(this)) return;
  onEnableCalled_ = true;
  OnEnable();
}

void Behaviour::InternalDisable() {
  if (!onEnableCalled_) return;
  onEnableCalled_ = false;
  OnDisable();
  subscriptions_.clear();
}

void Behaviour::InternalStart() {
  if (started_) return;
  started_ = true;
  Start();
}

RoutineId Behaviour::StartCoroutine(Coroutine routine) {
  Coroutine::Handle h = routine.release();
  if (!h) return 0;
  if (!gameObject() || !gameObject()->activeInHierarchy()) {
    // A routine cannot start on an inactive object.
    Log::Warning("routine", "Coroutine couldn't be started because the game object '" +
                                (gameObject() ? gameObject()->name : std::string()) +
                                "' is inactive");
    Coroutine::DestroyChain(h);
    return 0;
  }
  RoutineId id = g_nextRoutine++;
  routines_.push_back({id, h});
  // Copied now, because the id can't be read from a destroyed object after Advance.
  int selfId = GetInstanceID();
  bool finished = Advance(h, false);
  if (!Object::IsAlive(selfId)) return id;  // the routine destroyed its own behaviour
  if (finished) {
    // Looked up again, since the routine may have started others and moved the vector's storage.
    auto it = std::find_if(routines_.begin(), routines_.end(),
                           [&](const Routine& r) { return r.id == id; });
    if (it != routines_.end()) {
      Coroutine::DestroyChain(it->handle);
      routines_.erase(it);
    }
  }
  return id;
}

void Behaviour::StopCoroutine(RoutineId id) {
  auto it = std::find_if(routines_.begin(), routines_.end(),
                         [&](const Routine& r) { return r.id == id; });
  if (it == routines_.end()) return;
  Coroutine::Handle h = it->handle;
  // Off the list before the frames are destroyed, so destructors of the routine's locals find a
  // consistent list if they call back.
  routines_.erase(it);
  Coroutine::DestroyChain(h);
}

void Behaviour::StopAllCoroutines() {
  auto routines = std::move(routines_);
  routines_.clear();
  for (auto& r : routines) Coroutine::DestroyChain(r.handle);
}

// Runs the innermost routine of the chain while its wait is over. True when the whole chain ended.
bool Behaviour::Advance(Coroutine::Handle root, bool endOfFrame) {
  const long frame = Time::frameCount();
  // The limit makes a chain whose waits are always over return after 100000 rounds and go on in a
  // later pass.
  for (int guard = 0; guard < 100000; ++guard) {
    Coroutine::Handle parent{}, h = root;
    while (h.promise().child) {
      parent = h;
      h = h.promise().child;
    }
    if (h.done()) {
      // An error in a child ends the whole chain: the parents are not resumed, and the caller
      // destroys the frames.
      if (h.promise().error) {
        try {
          std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
          Log::Error("routine", std::string("failed: ") + e.what());
        } catch (...) {
          Log::Error("routine", "failed");
        }
        return true;
      }
      if (!parent) return true;
      // The child has ended: unlink it and clear the parent's wait, as a Child wait would never be
      // ready. The parent is then looked at in this same call.
      parent.promise().child = {};
      parent.promise().wait = {};
      h.destroy();
      continue;
    }
    WaitState& w = h.promise().wait;
    bool ready = false;
    switch (w.kind) {
      case WaitState::Kind::None:
        ready = true;
        break;
      case WaitState::Kind::Seconds:
        // With w.frame at 10 and the time already reached, the wait still lasts until frame 11.
        ready = !endOfFrame && frame > w.frame && Time::time() >= w.until;
        break;
      case WaitState::Kind::Realtime:
        ready = !endOfFrame && frame > w.frame && Time::realtimeSinceStartup() >= w.until;
        break;
      case WaitState::Kind::NextFrame:
        ready = !endOfFrame && frame > w.frame;
        break;
      // `until` is 1 when the wait began in an end-of-frame pass: then it ends a frame later.
      case WaitState::Kind::EndOfFrame:
        // With w.frame at 10, an until of 0 ends in frame 10's end-of-frame pass and 1 in frame
        // 11's; otherwise a loop of such waits would spin within one pass.
        ready = endOfFrame && (frame > w.frame || w.until == 0.0);
        break;
      case WaitState::Kind::Child:
        ready = false;
        break;  // handled by walking to the child
    }
    if (!ready) return false;
    // Cleared before resuming, as the routine sets its next wait while it runs.
    w = {};
    int selfId = GetInstanceID();
    h.resume();
    if (!Object::IsAlive(selfId)) return false;  // destroyed by its own routine; the chain is gone
  }
  return false;
}

void Behaviour::ResumeRoutines(bool endOfFrame) {
  if (routines_.empty()) return;
  // Restores the old value on each way out, also when the behaviour is destroyed midway.
  struct PassFlag {
    bool old;
    explicit PassFlag(bool on) : old(detail::g_inEndOfFramePass) {
      detail::g_inEndOfFramePass = on;
    }
    ~PassFlag() { detail::g_inEndOfFramePass = old; }
  } pass(endOfFrame);
  int selfId = GetInstanceID();
  // Routines started during this pass wait for the next one.
  std::vector<RoutineId> ids;
  ids.reserve(routines_.size());
  for (auto& r : routines_) ids.push_back(r.id);
  for (RoutineId id : ids) {
    auto it = std::find_if(routines_.begin(), routines_.end(),
                           [&](const Routine& r) { return r.id == id; });
    // Stopped by a routine that ran earlier in this pass.
    if (it == routines_.end()) continue;
    bool finished = Advance(it->handle, endOfFrame);
    if (!Object::IsAlive(selfId)) return;
    if (finished) StopCoroutine(id);
  }
}

}  // namespace engine
