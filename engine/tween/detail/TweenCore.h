#pragma once
// Internals of the tween library shared by its headers' templates. Not for use elsewhere.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"

namespace engine {

enum class LoopType {
  Restart,  // each cycle plays from the start values again
  Yoyo,     // every other cycle plays backwards
};

namespace detail {

// One tween or sequence. Time is in seconds; a "cycle" is one loop of `duration` seconds.
class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Settings.
  float duration = 0;
  float delay = 0;  // before the first cycle (top-level tweens only)
  int loops = 1;    // -1: without end
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool unscaledTime = false;
  TweenId id;
  int linkId = 0;  // instance id of an object whose destruction kills the tween silently
  std::function<void()> onComplete, onStepComplete, onUpdate;

  // State.
  bool killed = false;  // finished, killed or completed: never advances again
  bool completed = false;
  bool paused = false;
  bool nested = false;      // owned by a sequence, advanced by it
  bool targetLost = false;  // a target was destroyed: the tween stops without callbacks
  float delayLeft = 0;
  float elapsed = 0;  // inside the current cycle
  int cycle = 0;
  int completedLoops = 0;
  bool delayStarted = false;

  // Applies linear progress 0..1 of one cycle (eased inside).
  virtual void ApplyProgress(float progress) = 0;
  // Called when a Restart loop begins its next cycle.
  virtual void OnRestart() {}
  // True while every target still exists (checked before each frame's advance).
  virtual bool TargetsAlive() const { return true; }
  // Length inside a sequence: all finite loops (an endless tween counts one cycle).
  float NestedLength() const { return duration * static_cast<float>(loops < 1 ? 1 : loops); }
  // Places a nested tween at `t` seconds of its own timeline (0..NestedLength()).
  void GotoNested(float t);

  // Advances a top-level tween by `dt` seconds.
  void Advance(float dt);
  // Jumps to the end values, calls the completion callback and kills the tween.
  void CompleteNow();
  void KillNow() { killed = true; }
  bool LinkAlive() const { return linkId == 0 || Object::IsAlive(linkId); }

 protected:
  void ApplyCycle(int cycleIndex, float position);
};

// Interpolates a value between a start captured when the tween first plays and a fixed end.
template <class T> class Tweener final : public TweenCore {
 public:
  std::function<T()> getter;
  std::function<void(T)> setter;
  std::function<T(T, T, float)> lerp;
  T from{}, to{};
  bool captured = false;
  int targetId = 0;  // 0: no target object

  void ApplyProgress(float progress) override {
    if (targetId != 0 && !Object::IsAlive(targetId)) {
      targetLost = true;
      return;
    }
    if (!captured) {
      from = getter();
      captured = true;
    }
    setter(lerp(from, to, EaseValue(ease, progress)));
  }
  bool TargetsAlive() const override { return targetId == 0 || Object::IsAlive(targetId); }
};

// A timeline of tweens and callbacks placed at start times.
class SequenceCore final : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }
  struct Item {
    std::shared_ptr<TweenCore> tween;  // or a callback
    std::function<void()> callback;
    float start = 0, length = 0;
    enum class State { Idle, Running, Done } state = State::Idle;
  };
  std::vector<Item> items;
  float lastStart = 0;  // start of the last appended item: where Join places the next one

  void Place(Item item);
  void ApplyProgress(float progress) override;
  void OnRestart() override;
  bool TargetsAlive() const override;

 private:
  void ApplyPosition(float p);
  float lastPos_ = 0;
};

// The tween list advanced every frame.
class TweenManager {
 public:
  static TweenManager& Instance();
  void Add(std::shared_ptr<TweenCore> tween);
  void Update(float scaledDt, float unscaledDt);
  // Top-level tweens with `id`.
  std::vector<std::shared_ptr<TweenCore>> Find(const TweenId& id) const;
  std::vector<std::shared_ptr<TweenCore>> All() const { return tweens_; }
  int ActiveCount() const;
  void Clear() { tweens_.clear(); }

 private:
  void EnsureHook();
  std::vector<std::shared_ptr<TweenCore>> tweens_;
  bool hooked_ = false;
};

}  // namespace detail
}  // namespace engine
