/*
 * Plays tweens once per frame: a LateUpdate hook runs TweenManager::Update, which stops tweens
 * whose target or link is gone and passes the others their time step through Advance. Advance
 * works out the cycle and position, ApplyCycle turns them into progress, and ApplyProgress applies
 * it; a sequence does so by positioning its items with GotoNested. Handles share their core with
 * the manager, so settings and Pause take effect through its fields, and killed cores leave the
 * list at the end of an update.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {
namespace detail {

// ---------------------------------------------------------------------------------------------
// TweenCore

void TweenCore::ApplyCycle(int cycleIndex, float position) {
  // A zero duration counts as finished, which avoids the division and lands on the end value.
  float progress = duration > 0.0f ? position / duration : 1.0f;
  // Odd Yoyo cycles run backwards: position 0.25 of a 1 second cycle gives progress 0.75.
  if (loopType == LoopType::Yoyo && (cycleIndex & 1)) progress = 1.0f - progress;
  ApplyProgress(progress);
}

// Consumes the delay first, then plays as many cycles as the elapsed time covers. Applying a value
// or running a callback can kill the tween or reveal a lost target, so both flags are checked
// again before going on.
void TweenCore::Advance(float dt) {
  if (killed || targetLost) return;
  if (delayLeft > 0.0f) {
    delayLeft -= dt;
    if (delayLeft > 0.0f) return;
    // Time left over from the delay goes to the tween: 0.1 s of delay and a 0.25 s step leave 0.15
    // s to play.
    dt = -delayLeft;
    delayLeft = 0.0f;
  }
  elapsed += dt;
  // A long stall on a short endless loop: drop whole cycles rather than replay each one.
  if (loops < 0 && duration > 0.0f && elapsed > 64.0f * duration) {
    // With a duration of 0.5 and 40 s elapsed, floor gives 80 and skip is 79, or 78 for Yoyo,
    // leaving 0.5 s or 1 s to play normally. Skipped cycles count as completed but run no step
    // callback.
    int skip = static_cast<int>(std::floor(elapsed / duration)) - 1;
    if (loopType == LoopType::Yoyo) skip &= ~1;  // keep the direction
    elapsed -= static_cast<float>(skip) * duration;
    completedLoops += skip;
  }
  auto call = [](const std::function<void()>& fn) {
    if (!fn) return;
    auto copy = fn;  // the callback may replace or drop itself
    copy();
  };
  for (;;) {
    if (duration > 0.0f && elapsed < duration) {
      ApplyCycle(cycle, elapsed);
      if (killed || targetLost) return;
      call(onUpdate);
      return;
    }
    ApplyCycle(cycle, duration);
    if (killed || targetLost) return;
    ++completedLoops;
    call(onStepComplete);
    if (killed || targetLost) return;
    if (loops >= 0 && completedLoops >= std::max(loops, 1)) {
      // Both flags are set before the callbacks, so a Kill or Complete made inside them does
      // nothing and IsComplete is already true.
      completed = true;
      killed = true;
      call(onUpdate);
      call(onComplete);
      return;
    }
    ++cycle;
    if (loopType == LoopType::Restart) OnRestart();
    if (duration <= 0.0f) {
      // An empty endless tween completes one cycle per frame.
      elapsed = 0.0f;
      call(onUpdate);
      return;
    }
    // The surplus carries into the next cycle, so loops do not drift with the frame rate.
    elapsed -= duration;
  }
}

void TweenCore::CompleteNow() {
  if (killed) return;
  // The last cycle's index decides where a Yoyo tween ends: 3 loops give index 2 and the end
  // value, 2 loops give index 1 and the start value.
  int last = loops < 0 ? cycle : std::max(loops, 1) - 1;
  ApplyCycle(last, duration);
  if (killed) return;  // a callback on the way killed it
  // Set before the callback, so completing the tween again from inside it has no effect.
  killed = true;
  if (targetLost) return;
  completedLoops = last + 1;
  completed = true;
  if (onComplete) {
    auto fn = onComplete;
    fn();
  }
}

// Places a tween at an absolute time within its whole nested length, loops included, so a sequence
// can move it either way. Step and update callbacks are not run here.
void TweenCore::GotoNested(float t) {
  float len = NestedLength();
  t = std::clamp(t, 0.0f, len);
  if (duration <= 0.0f) {
    ApplyCycle(0, 0.0f);
    return;
  }
  int maxCycle = std::max(loops, 1) - 1;
  // With a duration of 1 and 3 loops, t = 2.5 is cycle 2 at 0.5. The cap keeps t = 3 in cycle 2 at
  // its end instead of opening a fourth cycle.
  int c = std::min(static_cast<int>(std::floor(t / duration)), maxCycle);
  float pos = t - static_cast<float>(c) * duration;
  if (c != cycle) {
    if (loopType == LoopType::Restart && c > cycle) OnRestart();
    cycle = c;
  }
  ApplyCycle(c, pos);
}

// ---------------------------------------------------------------------------------------------
// SequenceCore

void SequenceCore::Place(Item item) {
  // The duration only grows: an item at 1 with length 2 makes a 2 second sequence 3 seconds long.
  duration = std::max(duration, item.start + item.length);
  items.push_back(std::move(item));
}

void SequenceCore::ApplyProgress(float progress) {
  // The sequence's ease bends the time of the whole timeline, on top of each item's own ease.
  ApplyPosition(EaseValue(ease, progress) * duration);
}

// Moves the playhead and updates the items it affects. The direction comes from comparing with
// lastPos_, so an ease that overshoots and returns also takes the backward branch. An unchanged
// position counts as forward, which lets an item at 0 start right after a restart.
void SequenceCore::ApplyPosition(float p) {
  using State = Item::State;
  if (p >= lastPos_) {
    // Forward: items in the order added, so a later item on the same value wins.
    for (size_t i = 0; i < items.size(); ++i) {
      // Done items are skipped, so a callback fires once per forward pass and a finished tween no
      // longer overwrites later ones.
      if (items[i].state == State::Done || p < items[i].start) continue;
      if (!items[i].tween) {
        items[i].state = State::Done;
        // The callback may add items and reallocate the vector, so it runs from a copy and the
        // loop uses indices.
        auto fn = items[i].callback;
        if (fn) fn();
        if (killed || targetLost) return;
        continue;
      }
      std::shared_ptr<TweenCore> tw = items[i].tween;
      // The cap makes an item that was jumped over still reach its end: start 1, length 0.5 and p
      // = 2 give 0.5.
      float local = std::min(p - items[i].start, items[i].length);
      tw->GotoNested(local);
      if (tw->targetLost) {
        targetLost = true;
        return;
      }
      bool done = local >= items[i].length;
      items[i].state = done ? State::Done : State::Running;
      if (done && tw->onComplete) {
        auto fn = tw->onComplete;
        fn();
        if (killed || targetLost) return;
      }
    }
  } else {
    // Backward (yoyo): items in reverse order, each back toward its start.
    for (size_t i = items.size(); i-- > 0;) {
      if (items[i].state == State::Idle) continue;
      if (!items[i].tween) {
        // Callbacks do not run backwards; passing their start only rearms them for the next
        // forward pass.
        if (p < items[i].start) items[i].state = State::Idle;
        continue;
      }
      std::shared_ptr<TweenCore> tw = items[i].tween;
      float local = std::clamp(p - items[i].start, 0.0f, items[i].length);
      tw->GotoNested(local);
      if (tw->targetLost) {
        targetLost = true;
        return;
      }
      items[i].state = p < items[i].start
                           ? State::Idle
                           : (local >= items[i].length ? State::Done : State::Running);
    }
  }
  lastPos_ = p;
}

void SequenceCore::OnRestart() {
  // Every started item back to its start values, latest first, so earlier items win.
  for (size_t i = items.size(); i-- > 0;) {
    if (items[i].state != Item::State::Idle && items[i].tween) {
      std::shared_ptr<TweenCore> tw = items[i].tween;
      tw->GotoNested(0.0f);
      if (tw->targetLost) {
        targetLost = true;
        return;
      }
    }
    items[i].state = Item::State::Idle;
  }
  // Otherwise the small position of the next cycle would look like backward play.
  lastPos_ = 0.0f;
}

// A nested sequence answers through its own override, so one lost target at any depth stops the
// outermost sequence.
bool SequenceCore::TargetsAlive() const {
  for (const Item& it : items)
    if (it.tween && (!it.tween->TargetsAlive() || it.tween->targetLost)) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// TweenManager

TweenManager& TweenManager::Instance() {
  // Never destroyed: the Runtime (a static) drops our hook at exit and that must find us.
  static TweenManager* manager = new TweenManager();
  return *manager;
}

void TweenManager::EnsureHook() {
  if (hooked_) return;
  // The hook owns this token. Runtime::Reset drops every hook, which destroys the token: the
  // tweens of the old world go with it and the next tween registers the hook again.
  struct Token {
    ~Token() {
      TweenManager& m = TweenManager::Instance();
      m.hooked_ = false;
      // The list is emptied before the old tweens are destroyed, so anything their destruction
      // triggers finds it already empty.
      auto old = std::move(m.tweens_);
      m.tweens_.clear();
    }
  };
  auto token = std::make_shared<Token>();
  hooked_ = true;
  // The lambda's copy of the token outlives this function, which ties the token's lifetime to the
  // hook.
  Runtime::Instance().AddHook(Runtime::Phase::LateUpdate, this, [this, token] {
    Update(Time::deltaTime(), Time::unscaledDeltaTime());
  });
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
  EnsureHook();
  tweens_.push_back(std::move(tween));
}

// Tweens added by a callback wait for the next update, while kills take effect at once because the
// snapshot shares the cores and checks their flags.
void TweenManager::Update(float scaledDt, float unscaledDt) {
  auto snapshot = tweens_;  // callbacks may add or kill tweens
  for (auto& t : snapshot) {
    if (t->killed || t->nested || t->paused) continue;
    // Checked before Advance, so getters and setters are not called on a target that is already
    // destroyed.
    if (t->targetLost || !t->LinkAlive() || !t->TargetsAlive()) {
      t->targetLost = true;
      t->killed = true;
      continue;
    }
    t->Advance(t->unscaledTime ? unscaledDt : scaledDt);
    if (t->targetLost) t->killed = true;
  }
  std::erase_if(tweens_,
                [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->nested; });
}

std::vector<std::shared_ptr<TweenCore>> TweenManager::Find(const TweenId& id) const {
  std::vector<std::shared_ptr<TweenCore>> out;
  // Untagged tweens carry the empty id, so without this an empty id would match all of them.
  if (id.empty()) return out;
  for (auto& t : tweens_)
    if (!t->killed && !t->nested && t->id == id) out.push_back(t);
  return out;
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (auto& t : tweens_)
    if (!t->killed && !t->nested && !t->targetLost) ++n;
  return n;
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Tween

namespace {
// Progress is not clamped, so Back curves can pass the end: from 0 to 10 at 1.1 gives 11.
float LerpFloat(float a, float b, float t) { return a + (b - a) * t; }
Vector3 LerpVector(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
Color LerpColor(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
}  // namespace

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                float duration, const Object* target) {
  return Make<float>(std::move(getter), std::move(setter), to, duration, target, LerpFloat);
}

Tween Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                float duration, const Object* target) {
  return Make<Vector3>(std::move(getter), std::move(setter), to, duration, target, LerpVector);
}

Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                float duration, const Object* target) {
  return Make<Color>(std::move(getter), std::move(setter), to, duration, target, LerpColor);
}

Tween Tween::Scale(Transform* t, Vector3 to, float duration) {
  // The lambdas keep a raw pointer, so the transform is also passed as the target to stop the
  // tween once it is destroyed.
  return To([t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, to, duration,
            t);
}

Tween Tween::Move(Transform* t, Vector3 to, float duration) {
  return To([t] { return t->position(); }, [t](Vector3 p) { t->SetPosition(p); }, to, duration, t);
}

Tween Tween::LocalMove(Transform* t, Vector3 to, float duration) {
  return To([t] { return t->localPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); }, to,
            duration, t);
}

Tween& Tween::SetEase(Ease ease) {
  if (core_) core_->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (core_ && !core_->killed) {
    core_->delay = std::max(seconds, 0.0f);
    // A tween that has begun playing keeps going; the new delay restarts the wait only before any
    // time has elapsed.
    if (core_->elapsed == 0.0f && core_->completedLoops == 0) core_->delayLeft = core_->delay;
  }
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (core_) {
    // Any negative count becomes -1 for endless, and 0 becomes a single cycle.
    core_->loops = loops < 0 ? -1 : std::max(loops, 1);
    core_->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  if (core_) core_->unscaledTime = unscaledTime;
  return *this;
}

Tween& Tween::SetId(TweenId id) {
  if (core_) core_->id = std::move(id);
  return *this;
}

Tween& Tween::SetLink(const Object* obj) {
  if (core_) {
    core_->linkId = obj ? obj->GetInstanceID() : 0;
    if (obj && !Object::IsAlive(obj)) core_->targetLost = true;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (core_) core_->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (core_) core_->onStepComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (core_) core_->onUpdate = std::move(fn);
  return *this;
}

void Tween::Kill() {
  if (!core_ || core_->killed || core_->nested) return;  // a nested tween is its sequence's
  core_->KillNow();
}

void Tween::Complete() {
  if (!core_ || core_->killed || core_->nested) return;
  if (!core_->targetLost && core_->TargetsAlive() && core_->LinkAlive())
    core_->CompleteNow();
  else
    core_->KillNow();  // nothing left to complete: stop silently
}

void Tween::Pause() {
  if (core_ && !core_->nested) core_->paused = true;
}

void Tween::Play() {
  if (core_) core_->paused = false;
}

const TweenId& Tween::id() const {
  // Gives an empty handle something lasting to return a reference to.
  static const TweenId none;
  return core_ ? core_->id : none;
}

// Works on a separate list of matches, so callbacks may change the manager's list. The result
// counts the matches found at the start, even if an earlier callback kills a later one.
int Tween::Kill(const TweenId& id, bool complete) {
  auto found = detail::TweenManager::Instance().Find(id);
  for (auto& t : found) complete ? Tween(t).Complete() : Tween(t).Kill();
  return static_cast<int>(found.size());
}

int Tween::Complete(const TweenId& id) { return Kill(id, true); }

int Tween::KillAll(bool complete) {
  auto all = detail::TweenManager::Instance().All();
  int n = 0;
  for (auto& t : all) {
    // Checked again for each tween because an earlier completion callback may have killed it; such
    // tweens are not counted.
    if (t->killed || t->nested) continue;
    complete ? Tween(t).Complete() : Tween(t).Kill();
    ++n;
  }
  return n;
}

bool Tween::IsTweening(const TweenId& id) {
  // Paused tweens do not count here, although ActiveCount includes them.
  for (auto& t : detail::TweenManager::Instance().Find(id))
    if (!t->paused && !t->targetLost) return true;
  return false;
}

int Tween::ActiveCount() { return detail::TweenManager::Instance().ActiveCount(); }

}  // namespace engine
