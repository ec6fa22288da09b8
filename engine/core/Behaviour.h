#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"

namespace engine {

using RoutineId = int;

// A component with the engine's lifecycle calls. The engine guarantees: Awake once, when the
// object is first active; OnEnable/OnDisable in pairs while the object is active and the behaviour
// enabled; Start once before the first Update; OnDisable before OnDestroy.
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

  // Runs the routine at once up to its first wait; the Runtime resumes it every frame.
  RoutineId StartCoroutine(Coroutine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();
  int runningCoroutines() const { return static_cast<int>(routines_.size()); }

  // Listens to `event` until this behaviour is disabled or destroyed; call it from OnEnable.
  //   void OnEnable() override {
  //     Subscribe(GlyphDestroyer::OnGlyphRecognized, &MoveBalls::Handle);
  //   }
  template <class T, class... Args>
  void Subscribe(Event<Args...>& event, void (T::*handler)(Args...)) {
    subscriptions_.push_back(event.Connect(static_cast<T*>(this), handler));
  }
  // The same for a lambda or free function.
  template <class... Args>
  void Subscribe(Event<Args...>& event, typename Event<Args...>::Function fn) {
    subscriptions_.push_back(event.Connect(this, std::move(fn)));
  }

  // Lifecycle plumbing (used by GameObject and Runtime).
  void InternalAwake();
  void InternalEnable();
  void InternalDisable();
  void InternalStart();
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  bool lifecycleEnabled() const { return onEnableCalled_; }
  void ResumeRoutines(bool endOfFrame);

 private:
  struct Routine {
    RoutineId id;
    Coroutine::Handle handle;
  };
  bool Advance(Coroutine::Handle root, bool endOfFrame);
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;
  std::vector<Routine> routines_;
  std::vector<Connection> subscriptions_;
};

}  // namespace engine
