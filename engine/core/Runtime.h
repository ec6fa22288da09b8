#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Behaviour;

// Owns the frame. One frame, in this order:
//   0. gizmos of the last frame cleared; hook PollInput (the backend reads its events)
//   1. hook UIEvents (the UI event system delivers pointer events)
//   2. fixed steps (FixedUpdate)
//   3. Start of new behaviours, then Update; routines resumed
//   4. LateUpdate; hook LateUpdate (tweens, particles, animators)
//   5. hook Render
//   6. end-of-frame routines, hook EndOfFrame, deferred destroys, a requested scene load;
//      input edges (pressed/released this frame) cleared
// Quitting (Quit) is not part of a frame: OnApplicationQuit on every behaviour, then the Quit
// hooks (saving preferences among them).
class Runtime {
 public:
  enum class Phase { PollInput, UIEvents, LateUpdate, Render, EndOfFrame, Quit, Count };
  using Hook = std::function<void()>;

  static Runtime& Instance();

  // Runs one frame of `dt` real seconds (scaled by Time::timeScale for game time).
  void Step(float dt);
  // Hooks run in the order added; `key` (any address the owner controls) identifies the hook:
  // adding again under a key already in the phase replaces that hook in its place.
  void AddHook(Phase phase, const void* key, Hook hook);
  void RemoveHook(Phase phase, const void* key);
  bool HasHook(Phase phase, const void* key) const;

  // The one quit flag: asked for by the window's close button or the game; the programs' loops
  // stop once it is set.
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }
  // Quits: sets the flag, calls OnApplicationQuit on every behaviour, then runs the Quit hooks
  // once each in the order added (one added meanwhile runs too; one that throws is logged and
  // the others still run) and forgets them.
  void Quit();

  // Registry of live behaviours in creation order (GameObject and Behaviour keep it up to date).
  void Register(Behaviour* b);
  void Unregister(Behaviour* b);
  // Deferred destruction.
  void ScheduleDestroy(int instanceId, float delay);
  void ProcessDestroys(bool all);
  // Resets time, input, hooks and the behaviour list, and closes every scene (tests).
  void Reset();

 private:
  Runtime() = default;
  struct HookEntry {
    const void* key;
    Hook fn;
  };
  struct PendingDestroy {
    int id;
    double due;
    long frame;
  };
  void RunHooks(Phase phase);
  void Compact();
  std::vector<HookEntry> hooks_[static_cast<int>(Phase::Count)];
  std::vector<Behaviour*> behaviours_;
  std::vector<int> behaviourIds_;
  std::vector<PendingDestroy> destroys_;
  bool quitRequested_ = false;
  bool needsCompact_ = false;
  double fixedAccumulator_ = 0;
};

}  // namespace engine
