/*
 * Turns raw key and button events into held state plus edges for the current frame. An edge is
 * recorded when an event differs from the held flag, and BeginFrame drops the edges but keeps what
 * is held.
 */
#include "engine/core/Input.h"

namespace engine {

void Input::BeginFrame() {
  s_.down.fill(false);
  s_.up.fill(false);
  s_.mouseDown.fill(false);
  s_.mouseUp.fill(false);
}

void Input::FeedKey(KeyCode k, bool pressed) {
  int i = Index(k);
  if (pressed && !s_.held[i]) s_.down[i] = true;
  if (!pressed && s_.held[i]) s_.up[i] = true;
  // Written last because both edge tests need the old value; a repeated press therefore sets no
  // second down edge.
  s_.held[i] = pressed;
}

void Input::FeedMouseButton(int b, bool pressed) {
  if (!InRange(b)) return;
  if (pressed && !s_.mouseHeld[b]) s_.mouseDown[b] = true;
  if (!pressed && s_.mouseHeld[b]) s_.mouseUp[b] = true;
  s_.mouseHeld[b] = pressed;
}

float Input::GetAxis(const std::string& name) {
  if (name != "Horizontal" && name != "Vertical") return 0.0f;
  bool h = name == "Horizontal";
  float v = 0.0f;
  if (GetKey(h ? KeyCode::RightArrow : KeyCode::UpArrow) || GetKey(h ? KeyCode::D : KeyCode::W))
    v += 1.0f;
  if (GetKey(h ? KeyCode::LeftArrow : KeyCode::DownArrow) || GetKey(h ? KeyCode::A : KeyCode::S))
    v -= 1.0f;
  return v;
}

void Input::Reset() { s_ = State{}; }

}  // namespace engine
