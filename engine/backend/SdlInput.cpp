/*
 * Translates each SDL event into Input calls, converting its position to drawable pixels on the
 * way. Mouse and key events go straight to Input, while finger events pass through the touch
 * tracker, which decides what reaches the pointer. SetSizes has to run before positions mean
 * anything and again after a resize, since both conversions use the stored sizes. EndEvents closes
 * the frame once its events are handled.
 */
#include "engine/backend/SdlInput.h"

#include <SDL.h>

namespace engine {

// Sizes are clamped to at least 1 because FromWindow divides by the window size, which could
// otherwise be 0.
void SdlInput::SetSizes(int windowW, int windowH, int drawableW, int drawableH) {
  windowW_ = std::max(windowW, 1);
  windowH_ = std::max(windowH, 1);
  drawableW_ = std::max(drawableW, 1);
  drawableH_ = std::max(drawableH, 1);
  Input::SetScreenSize({static_cast<float>(drawableW_), static_cast<float>(drawableH_)});
}

// Scales by the drawable-to-window ratio, then flips y because SDL counts it from the top. With a
// 1280x720 window and a 2560x1440 drawable, (100, 50) becomes (200, 1340).
Vector2 SdlInput::FromWindow(float x, float y) const {
  float sx = static_cast<float>(drawableW_) / static_cast<float>(windowW_);
  float sy = static_cast<float>(drawableH_) / static_cast<float>(windowH_);
  return {x * sx, static_cast<float>(drawableH_) - y * sy};
}

// Finger positions arrive as 0 to 1 fractions of the window, so only the drawable size matters:
// (0.25, 0.25) on 1000x800 gives (250, 600).
Vector2 SdlInput::FromNormalised(float x, float y) const {
  return {x * static_cast<float>(drawableW_), (1.0f - y) * static_cast<float>(drawableH_)};
}

// Letters, digits and F1 to F12 are mapped by offset, so KeyCode must keep each of these runs
// contiguous and in order: SDLK_c is A + 2. Unlisted keys give None, which Handle drops.
KeyCode SdlInput::MapKey(int k) {
  if (k >= SDLK_a && k <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_AC_BACK:
      return KeyCode::Escape;  // a phone's back button pauses like Esc
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    default:
      return KeyCode::None;
  }
}

bool SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped so that a held key feeds one press, not a stream of them.
      if (e.key.repeat) break;
      KeyCode k = MapKey(e.key.keysym.sym);
      if (k != KeyCode::None) Input::FeedKey(k, e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_MOUSEMOTION:
      // Touch is handled from the finger events; SDL's synthetic mouse copy would double it.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      Input::FeedPointerPosition(
          FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      int b = e.button.button == SDL_BUTTON_LEFT     ? 0
              : e.button.button == SDL_BUTTON_RIGHT  ? 1
              : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                     : -1;
      if (b < 0) break;
      // The position goes in before the button, so a click is seen where it happened even if no
      // motion event came first.
      Input::FeedPointerPosition(
          FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      Input::FeedMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_FINGERDOWN:
      touches_.Down(static_cast<int64_t>(e.tfinger.fingerId),
                    FromNormalised(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      touches_.Move(static_cast<int64_t>(e.tfinger.fingerId),
                    FromNormalised(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      touches_.Up(static_cast<int64_t>(e.tfinger.fingerId),
                  FromNormalised(e.tfinger.x, e.tfinger.y));
      break;
    default:
      break;
  }
  return false;
}

// Needed in frames without events too, since it is what turns a resting finger's phase to
// Stationary.
void SdlInput::EndEvents() { touches_.EndEvents(); }

}  // namespace engine
