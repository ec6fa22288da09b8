#pragma once
// Tweens: values animated over time, advanced once per frame after LateUpdate.
//
//   Tween::Fade(image, 0.0f, 0.1f).SetUpdate(true).SetId(panel)
//       .OnComplete([=] { panel->SetActive(false); });
//   Tween::Kill(panel);  // cancels without calling the completion callback
//   Sequence::Create()
//       .Append(Tween::Scale(arrow, 0.6f, 0.5f))
//       .Append(Tween::Scale(arrow, 0.5f, 0.5f))
//       .SetLoops(-1);
//
// A tween starts playing when it is made; it captures its start value the first time it plays
// (after its delay). Tweens advance on game time (Time::deltaTime) unless SetUpdate(true) puts
// them on unscaled time. A tween whose target object is destroyed stops silently: no value is
// written and no callback runs. Default ease: OutQuad for tweens, Linear for sequences.
// Depends on engine/core (Runtime's LateUpdate hook, Time, Object, Transform).
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/detail/TweenCore.h"

namespace engine {

class Sequence;

// A handle to a tween; cheap to copy. An empty or finished handle ignores every call.
class Tween {
 public:
  Tween() = default;

  // Animates any float, Vector3 or Color through a getter and a setter. With `target`, the tween
  // stops silently once that object is destroyed.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
                  float duration, const Object* target = nullptr);
  static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                  float duration, const Object* target = nullptr);
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                  float duration, const Object* target = nullptr);

  // Fades the alpha of anything with color()/SetColor(Color) (images, text labels) or with
  // alpha()/SetAlpha(float) (canvas groups) to `toAlpha` over `duration` seconds.
  template <class G> static Tween Fade(G* graphic, float toAlpha, float duration);
  // Tweens the whole colour (alpha included).
  template <class G> static Tween ColorTo(G* graphic, Color to, float duration);
  // Uniform scale of a transform to (s, s, s); or to any local scale.
  static Tween Scale(Transform* t, float to, float duration) {
    return Scale(t, Vector3{to, to, to}, duration);
  }
  static Tween Scale(Transform* t, Vector3 to, float duration);
  // World position / local position of a transform.
  static Tween Move(Transform* t, Vector3 to, float duration);
  static Tween LocalMove(Transform* t, Vector3 to, float duration);

  // Settings; each returns the handle for chaining.
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // `loops` cycles in all; -1 repeats without end.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // true: advance on unscaled time (runs while the time scale is 0).
  Tween& SetUpdate(bool unscaledTime);
  Tween& SetId(TweenId id);
  Tween& SetTag(TweenId id) { return SetId(std::move(id)); }
  // Kills the tween silently once `obj` is destroyed (for callbacks that use it).
  Tween& SetLink(const Object* obj);
  // After the last cycle (not called when killed without completing).
  Tween& OnComplete(std::function<void()> fn);
  // After every cycle.
  Tween& OnStepComplete(std::function<void()> fn);
  // After every frame's advance.
  Tween& OnUpdate(std::function<void()> fn);

  // Stops the tween where it is; OnComplete is not called.
  void Kill();
  // Jumps to the end values (an endless tween: the end of its current cycle), calls OnComplete
  // and stops.
  void Complete();
  void Pause();
  void Play();

  bool valid() const { return static_cast<bool>(core_); }
  // Playing or paused; false once finished, killed or stopped by a lost target.
  bool IsActive() const { return core_ && !core_->killed && !core_->targetLost; }
  bool IsPlaying() const { return IsActive() && !core_->paused; }
  bool IsComplete() const { return core_ && core_->completed; }
  int CompletedLoops() const { return core_ ? core_->completedLoops : 0; }
  // Length of one cycle, seconds.
  float Duration() const { return core_ ? core_->duration : 0.0f; }
  const TweenId& id() const;

  // Every top-level tween tagged `id`: killed (completed first if asked) / completed. Returns how
  // many.
  static int Kill(const TweenId& id, bool complete = false);
  static int Complete(const TweenId& id);
  static int KillAll(bool complete = false);
  static bool IsTweening(const TweenId& id);
  // Top-level tweens still playing or paused.
  static int ActiveCount();

 protected:
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
  friend class Sequence;
  std::shared_ptr<detail::TweenCore> core_;

 private:
  template <class T, class Lerp>
  static Tween Make(std::function<T()> getter, std::function<void(T)> setter, T to, float duration,
                    const Object* target, Lerp lerp);
};

// ---------------------------------------------------------------------------------------------

template <class T, class Lerp>
Tween Tween::Make(std::function<T()> getter, std::function<void(T)> setter, T to, float duration,
                  const Object* target, Lerp lerp) {
  auto core = std::make_shared<detail::Tweener<T>>();
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->lerp = lerp;
  core->to = to;
  core->duration = duration > 0.0f ? duration : 0.0f;
  core->targetId = target ? target->GetInstanceID() : 0;
  if (target && !Object::IsAlive(target)) core->targetLost = true;
  detail::TweenManager::Instance().Add(core);
  return Tween(core);
}

template <class G> Tween Tween::Fade(G* graphic, float toAlpha, float duration) {
  static_assert(std::is_base_of_v<Object, G>, "fades animate engine objects");
  if constexpr (requires(G * g) {
                  g->alpha();
                  g->SetAlpha(0.0f);
                }) {
    return To([graphic] { return graphic->alpha(); }, [graphic](float a) { graphic->SetAlpha(a); },
              toAlpha, duration, graphic);
  } else {
    return To([graphic] { return graphic->color().a; },
              [graphic](float a) { graphic->SetColor(graphic->color().WithAlpha(a)); }, toAlpha,
              duration, graphic);
  }
}

template <class G> Tween Tween::ColorTo(G* graphic, Color to, float duration) {
  static_assert(std::is_base_of_v<Object, G>, "colour tweens animate engine objects");
  return To([graphic] { return graphic->color(); }, [graphic](Color c) { graphic->SetColor(c); },
            to, duration, graphic);
}

}  // namespace engine
