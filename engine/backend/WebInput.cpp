/*
 * Turns browser events into queued records and feeds them to Input once per frame. The callbacks
 * get the WebInput as their user pointer and only push an event or set the resize flag, except
 * visibility, which calls out at once. Poll first brings the canvas's size up to date, then takes
 * events from the front of the queue, converting their page coordinates with the canvas's current
 * place and size. The constructor and destructor both use the canvas's selector to add and remove
 * the callbacks.
 */
#include "engine/backend/WebInput.h"

#include <emscripten/html5.h>

#include <cstddef>

#include "engine/backend/WebCanvasContext.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

using Kind = WebInput::Queued::Kind;

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto* in = static_cast<WebInput*>(user);
  const Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Kind::FingerDown
                    : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Kind::FingerMove
                    : type == EMSCRIPTEN_EVENT_TOUCHEND  ? Kind::FingerUp
                                                         : Kind::FingerCancel;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that didn't change: with two fingers down and one moving, only
    // the moving one is queued. A finger keeps its identifier from touch to lift, which lets the
    // tracker follow it.
    if (!t.isChanged) continue;
    in->Push({kind, t.identifier, static_cast<double>(t.clientX), static_cast<double>(t.clientY)});
  }
  return EM_TRUE;  // no scrolling, no zoom, no emulated mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* in = static_cast<WebInput*>(user);
  // The browser numbers left, middle, right; the engine left, right, middle.
  const long button = e->button == 0 ? 0 : e->button == 2 ? 1 : e->button == 1 ? 2 : -1;
  const double x = static_cast<double>(e->clientX), y = static_cast<double>(e->clientY);
  // Handled before the button check because a move has no button of its own; Poll doesn't read the
  // 0 stored as its id.
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    in->Push({Kind::MouseMove, 0, x, y});
    return EM_FALSE;
  }
  if (button < 0) return EM_FALSE;
  in->Push({type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Kind::MouseDown : Kind::MouseUp, button, x, y});
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN;  // no text selection while drawing
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  const KeyCode k = WebInput::MapKey(e->key, e->code);
  if (k == KeyCode::None) return EM_FALSE;
  // Auto-repeats are not queued, but the return below still runs for them, so holding Space or an
  // arrow key doesn't scroll the page.
  if (!e->repeat)
    static_cast<WebInput*>(user)->Push(
        {Kind::Key, static_cast<long>(k), 0, 0, type == EMSCRIPTEN_EVENT_KEYDOWN});
  // Keep the browser's own use of the other keys (reload, full screen, developer tools).
  return k == KeyCode::F1 || k == KeyCode::Space || k == KeyCode::Tab || k == KeyCode::Backspace ||
         k == KeyCode::UpArrow || k == KeyCode::DownArrow || k == KeyCode::LeftArrow ||
         k == KeyCode::RightArrow;
}

// Only sets a flag, so a burst of resize events costs one measurement, at the next Poll.
EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
  static_cast<WebInput*>(user)->RequestResize();
  return EM_FALSE;
}

EM_BOOL OnOrientation(int, const EmscriptenOrientationChangeEvent*, void* user) {
  static_cast<WebInput*>(user)->RequestResize();
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  static_cast<WebInput*>(user)->VisibilityChanged(e->hidden);
  return EM_FALSE;
}

const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;

}  // namespace

// The callbacks keep this object's address, so the destructor has to take them off again, with the
// same targets.
WebInput::WebInput(WebCanvasContext& canvas) : canvas_(canvas) {
  const char* c = canvas_.selector().c_str();
  emscripten_set_touchstart_callback(c, this, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(c, this, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(c, this, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(c, this, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback(c, this, EM_FALSE, OnMouse);
  // Moves and releases are heard on the window, so a drag that leaves the canvas still ends.
  emscripten_set_mousemove_callback(kWindow, this, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(kWindow, this, EM_FALSE, OnMouse);
  emscripten_set_keydown_callback(kWindow, this, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(kWindow, this, EM_FALSE, OnKey);
  emscripten_set_resize_callback(kWindow, this, EM_FALSE, OnResize);
  emscripten_set_orientationchange_callback(this, EM_FALSE, OnOrientation);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
}

WebInput::~WebInput() {
  DetachFromRuntime();
  const char* c = canvas_.selector().c_str();
  emscripten_set_touchstart_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchmove_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchend_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchcancel_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousedown_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousemove_callback(kWindow, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseup_callback(kWindow, nullptr, EM_FALSE, nullptr);
  emscripten_set_keydown_callback(kWindow, nullptr, EM_FALSE, nullptr);
  emscripten_set_keyup_callback(kWindow, nullptr, EM_FALSE, nullptr);
  emscripten_set_resize_callback(kWindow, nullptr, EM_FALSE, nullptr);
  emscripten_set_orientationchange_callback(nullptr, EM_FALSE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
}

void WebInput::AttachToRuntime() {
  // Keeps a second call from adding a second hook, which would apply two presses or releases in
  // one frame.
  DetachFromRuntime();
  Runtime::Instance().AddHook(Runtime::Phase::PollInput, this, [this] { Poll(); });
  attached_ = true;
}

void WebInput::DetachFromRuntime() {
  if (!attached_) return;
  Runtime::Instance().RemoveHook(Runtime::Phase::PollInput, this);
  attached_ = false;
}

// Page coordinates grow downward, the drawable's upward. With a canvas of 400 x 300 CSS pixels at
// (10, 20) and a buffer of 800 x 600, the page point (110, 70) becomes x = 100 * 2 = 200 and y =
// 600 - 50 * 2 = 500.
Vector2 WebInput::ToDrawable(double x, double y) const {
  const double sx = canvas_.width() / canvas_.cssWidth();
  const double sy = canvas_.height() / canvas_.cssHeight();
  return {static_cast<float>((x - canvas_.cssLeft()) * sx),
          static_cast<float>(canvas_.height() - (y - canvas_.cssTop()) * sy)};
}

void WebInput::Poll() {
  // True from the start, so the first Poll sets the screen size. This comes before the events so
  // that they are converted with the new size and offset.
  if (resizePending_) {
    canvas_.RefreshSize();
    Input::SetScreenSize(
        {static_cast<float>(canvas_.width()), static_cast<float>(canvas_.height())});
    resizePending_ = false;
  }
  // One press or release a frame: a slow frame that received a whole tap, or a whole short
  // stroke, would otherwise show the game neither edge, and the press is seen where it happened.
  // The moves between them all apply; the rest waits for the next frame.
  size_t used = 0;
  // A queue of down, move, up, move takes three frames: the down alone, then move and up, then the
  // last move. Keys don't end the frame's share, so they pass along with the moves.
  while (used < queue_.size()) {
    const Queued& e = queue_[used++];
    bool edge = true;
    switch (e.kind) {
      case Kind::FingerDown:
        touches_.Down(e.id, ToDrawable(e.x, e.y));
        break;
      case Kind::FingerMove:
        touches_.Move(e.id, ToDrawable(e.x, e.y));
        edge = false;
        break;
      case Kind::FingerUp:
      case Kind::FingerCancel:
        touches_.Up(e.id, ToDrawable(e.x, e.y), e.kind == Kind::FingerCancel);
        break;
      case Kind::MouseMove:
        Input::FeedPointerPosition(ToDrawable(e.x, e.y));
        edge = false;
        break;
      case Kind::MouseDown:
      case Kind::MouseUp:
        Input::FeedPointerPosition(ToDrawable(e.x, e.y));
        Input::FeedMouseButton(static_cast<int>(e.id), e.kind == Kind::MouseDown);
        break;
      case Kind::Key:
        Input::FeedKey(static_cast<KeyCode>(e.id), e.down);
        edge = false;
        break;
    }
    if (edge) break;
  }
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(used));
  touches_.EndEvents();
}

KeyCode WebInput::MapKey(std::string_view key, std::string_view code) {
  // Letters, digits and function keys are computed as offsets, so those KeyCode values have to be
  // consecutive.
  if (key.size() == 1) {
    const char c = key[0];
    // Shift and Caps Lock change the key's name, so 'a' and 'A' both give KeyCode::A.
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
    if (c >= '0' && c <= '9')
      return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    if (c == ' ') return KeyCode::Space;
    return KeyCode::None;
  }
  // A lone F was taken as a letter above. F12 gives F1 + 11; Fn, F0 and F13 give None.
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
    int n = 0;
    for (char c : key.substr(1)) {
      if (c < '0' || c > '9') return KeyCode::None;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (n - 1));
    return KeyCode::None;
  }
  struct Named {
    std::string_view name;
    KeyCode key;
  };
  static constexpr Named kNamed[] = {
      {"Escape", KeyCode::Escape},         {"Enter", KeyCode::Return},
      {"Backspace", KeyCode::Backspace},   {"Tab", KeyCode::Tab},
      {"Delete", KeyCode::Delete},         {"ArrowLeft", KeyCode::LeftArrow},
      {"ArrowRight", KeyCode::RightArrow}, {"ArrowUp", KeyCode::UpArrow},
      {"ArrowDown", KeyCode::DownArrow},
  };
  for (const Named& n : kNamed)
    if (key == n.name) return n.key;
  // Both keys have the same name; a code other than ShiftRight, even an empty one, counts as the
  // left key.
  if (key == "Shift") return code == "ShiftRight" ? KeyCode::RightShift : KeyCode::LeftShift;
  if (key == "Control")
    return code == "ControlRight" ? KeyCode::RightControl : KeyCode::LeftControl;
  return KeyCode::None;
}

}  // namespace engine
