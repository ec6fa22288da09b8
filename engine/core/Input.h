#pragma once
// Keyboard, pointer-button and pointer-position state for the current frame. The backend (or a
// test) feeds raw events; the Runtime calls BeginFrame() before feeding a frame's events.
#include <array>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

enum class KeyCode {
  None,
  Escape,
  Return,
  Space,
  Backspace,
  Tab,
  Delete,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  TouchPhase phase = TouchPhase::Began;
};

namespace detail {
inline constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
struct InputState {
  std::array<bool, kKeyCount> held{}, down{}, up{};
  std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
  Vector2 mousePosition;
  Vector2 screenSize{1280, 720};
  bool multiTouch = true;
  std::vector<Touch> touches;
};
}  // namespace detail

class Input {
 public:
  static bool GetKey(KeyCode k) { return s_.held[Index(k)]; }
  static bool GetKeyDown(KeyCode k) { return s_.down[Index(k)]; }
  static bool GetKeyUp(KeyCode k) { return s_.up[Index(k)]; }
  static bool GetMouseButton(int b) { return InRange(b) && s_.mouseHeld[b]; }
  static bool GetMouseButtonDown(int b) { return InRange(b) && s_.mouseDown[b]; }
  static bool GetMouseButtonUp(int b) { return InRange(b) && s_.mouseUp[b]; }
  // Pointer position in pixels, origin at the bottom-left of the window.
  static Vector2 mousePosition() { return s_.mousePosition; }
  static bool multiTouchEnabled() { return s_.multiTouch; }
  static void SetMultiTouchEnabled(bool on) { s_.multiTouch = on; }
  static int touchCount() { return static_cast<int>(s_.touches.size()); }
  static const std::vector<Touch>& touches() { return s_.touches; }
  // "Horizontal": -1 .. 1 from the arrow keys and A/D.
  static float GetAxis(const std::string& name);
  static Vector2 screenSize() { return s_.screenSize; }

  // Feeding, from the backend or tests.
  static void BeginFrame();
  static void FeedKey(KeyCode k, bool pressed);
  static void FeedMouseButton(int button, bool pressed);
  static void FeedPointerPosition(Vector2 pixels) { s_.mousePosition = pixels; }
  static void SetTouches(std::vector<Touch> touches) { s_.touches = std::move(touches); }
  static void SetScreenSize(Vector2 size) { s_.screenSize = size; }
  static void Reset();

 private:
  static int Index(KeyCode k) { return static_cast<int>(k); }
  static bool InRange(int b) { return b >= 0 && b < 3; }
  using State = detail::InputState;
  static inline State s_;
};

}  // namespace engine
