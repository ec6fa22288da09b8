#pragma once
// Routines that run across frames, on C++20 coroutines.
//
//   engine::Coroutine Blink() {
//     co_await engine::WaitForSeconds{0.2f};
//     co_await engine::NextFrame{};
//     co_await OtherRoutine();        // runs the nested routine to its end first
//   }
//   StartCoroutine(Blink());
//
// A routine runs at once up to its first wait. The Runtime resumes waiting routines once per frame
// after Update (end-of-frame waits after rendering). A routine belongs to the behaviour that
// started it and ends with it.
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

struct WaitState {
  enum class Kind { None, Seconds, Realtime, NextFrame, EndOfFrame, Child };
  Kind kind = Kind::None;
  double until = 0;  // game or real time
  long frame = 0;    // frame the wait began: a wait always lasts at least until the next frame
};

class Coroutine {
 public:
  struct promise_type {
    WaitState wait;
    std::coroutine_handle<promise_type> child;  // nested routine being awaited
    std::exception_ptr error;

    Coroutine get_return_object() {
      return Coroutine{std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle h) : h_(h) {}
  Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() { Reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  Handle release() { return std::exchange(h_, {}); }

  // Awaiting a routine from another one nests it: the outer routine goes on when it ends.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    template <class P> void await_suspend(std::coroutine_handle<P> outer) noexcept {
      outer.promise().wait = WaitState{WaitState::Kind::Child, 0, 0};
      outer.promise().child = child;
    }
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{release()}; }

 private:
  void Reset() {
    if (h_) DestroyChain(h_);
    h_ = {};
  }

 public:
  // Destroys a routine and every nested routine it is waiting on.
  static void DestroyChain(Handle h) {
    while (h) {
      Handle child = h.promise().child;
      h.destroy();
      h = child;
    }
  }

 private:
  Handle h_;
};

namespace detail {
double GameTimeNow();
double RealTimeNow();
long FrameNow();
// True while the end-of-frame routine pass runs.
bool InEndOfFramePass();
}  // namespace detail

// Waits `seconds` of game time (scaled; with time scale 0 it never ends).
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const noexcept {
    h.promise().wait = {WaitState::Kind::Seconds, detail::GameTimeNow() + seconds,
                        detail::FrameNow()};
  }
  void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const noexcept {
    h.promise().wait = {WaitState::Kind::Realtime, detail::RealTimeNow() + seconds,
                        detail::FrameNow()};
  }
  void await_resume() const noexcept {}
};

// Resumes in the next frame's routine pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const noexcept {
    h.promise().wait = {WaitState::Kind::NextFrame, 0, detail::FrameNow()};
  }
  void await_resume() const noexcept {}
};

// Resumes after this frame has been rendered (after the next one when awaited at the end of a
// frame already, so a loop on it runs once per frame).
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const noexcept {
    h.promise().wait = {WaitState::Kind::EndOfFrame, detail::InEndOfFramePass() ? 1.0 : 0.0,
                        detail::FrameNow()};
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
