#pragma once
// Frame timing, written by the Runtime at the start of every frame.

namespace engine {

namespace detail {
struct TimeState {
  float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1, fixedDeltaTime = 0.02f;
  double time = 0, realtime = 0;
  long frameCount = 0;
};
}  // namespace detail

class Time {
 public:
  static float deltaTime() { return s_.deltaTime; }
  static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
  static float timeScale() { return s_.timeScale; }
  static void SetTimeScale(float scale) { s_.timeScale = scale < 0.0f ? 0.0f : scale; }
  // Game time since start (advances with the time scale).
  static double time() { return s_.time; }
  static double unscaledTime() { return s_.realtime; }
  static double realtimeSinceStartup() { return s_.realtime; }
  static float fixedDeltaTime() { return s_.fixedDeltaTime; }
  static void SetFixedDeltaTime(float dt) { s_.fixedDeltaTime = dt; }
  static long frameCount() { return s_.frameCount; }

 private:
  friend class Runtime;
  using State = detail::TimeState;
  static inline State s_;
};

}  // namespace engine
