#include "engine/backend/SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

void SdlInput::SetSizes(int windowW, int windowH, int drawableW, int drawableH) {
  windowW_ = std::max(windowW, 1);
  windowH_ = std::max(windowH, 1);
  drawableW_ = std::max(drawableW, 1);
  drawableH_ = std::max(drawableH, 1);
  Input::SetScreenSize({static_cast<float>(drawableW_), static_cast<float>(drawableH_)});
}

Vector2 SdlInput::FromWindow(float x, float y) const {
  float sx = static_cast<float>(drawableW_) / static_cast<float>(windowW_);
  float sy = static_cast<float>(drawableH_) / static_cast<float>(windowH_);
  return {x * sx, static_cast<float>(drawableH_) - y * sy};
}

Vector2 SdlInput::FromNormalised(float x, float y) const {
  return {x * static_cast<float>(drawableW_), (1.0f - y) * static_cast<float>(drawableH_)};
}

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
      Input::FeedPointerPosition(
          FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      Input::FeedMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_FINGERDOWN: {
      const int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
      Vector2 p = FromNormalised(e.tfinger.x, e.tfinger.y);
      bool primary = !hasPrimary_;
      if (!primary && !Input::multiTouchEnabled()) break;  // a second finger doesn't exist then
      if (primary) {
        hasPrimary_ = true;
        primary_ = id;
        Input::FeedPointerPosition(p);
        Input::FeedMouseButton(0, true);
      }
      fingers_.push_back({id, Touch{nextFingerId_++, p, TouchPhase::Began}});
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
      auto it = std::find_if(fingers_.begin(), fingers_.end(),
                             [id](const Finger& f) { return f.id == id; });
      if (it == fingers_.end()) break;  // a finger we chose to ignore
      Vector2 p = FromNormalised(e.tfinger.x, e.tfinger.y);
      it->touch.position = p;
      bool up = e.type == SDL_FINGERUP;
      if (up)
        it->touch.phase = TouchPhase::Ended;
      else if (it->touch.phase != TouchPhase::Began)
        it->touch.phase = TouchPhase::Moved;
      if (hasPrimary_ && id == primary_) {
        Input::FeedPointerPosition(p);
        if (up) {
          Input::FeedMouseButton(0, false);
          hasPrimary_ = false;
        }
      }
      break;
    }
    default:
      break;
  }
  return false;
}

void SdlInput::EndEvents() {
  std::vector<Touch> list;
  for (const Finger& f : fingers_) list.push_back(f.touch);
  Input::SetTouches(std::move(list));
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                [](const Finger& f) {
                                  return f.touch.phase == TouchPhase::Ended ||
                                         f.touch.phase == TouchPhase::Canceled;
                                }),
                 fingers_.end());
  for (Finger& f : fingers_) f.touch.phase = TouchPhase::Stationary;
  if (fingers_.empty()) nextFingerId_ = 0;
}

}  // namespace engine
