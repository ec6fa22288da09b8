/*
 * Keeps a list of fingers that are down and updates it from Down, Move and Up, feeding the pointer
 * along the way for the primary finger. EndEvents then publishes the list and prepares it for the
 * next frame.
 */
#include "engine/backend/TouchTracker.h"

#include <algorithm>

namespace engine {

// When the primary finger lifts, fingers still down are not promoted; the next one to land becomes
// primary.
void TouchTracker::Down(int64_t id, Vector2 p) {
  const bool primary = !hasPrimary_;
  if (!primary && !Input::multiTouchEnabled()) return;  // a second finger doesn't exist then
  if (primary) {
    hasPrimary_ = true;
    primary_ = id;
    Input::FeedPointerPosition(p);
    Input::FeedMouseButton(0, true);
  }
  fingers_.push_back({id, Touch{nextFingerId_++, p, TouchPhase::Began}});
}

void TouchTracker::Move(int64_t id, Vector2 p) {
  auto it =
      std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
  if (it == fingers_.end()) return;  // a finger we chose to ignore
  it->touch.position = p;
  // A finger that lands and moves within one frame stays Began, so its start is not lost.
  if (it->touch.phase != TouchPhase::Began) it->touch.phase = TouchPhase::Moved;
  if (hasPrimary_ && id == primary_) Input::FeedPointerPosition(p);
}

void TouchTracker::Up(int64_t id, Vector2 p, bool canceled) {
  auto it =
      std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
  if (it == fingers_.end()) return;
  it->touch.position = p;
  // The entry stays listed until EndEvents has published its final phase once.
  it->touch.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
  if (hasPrimary_ && id == primary_) {
    Input::FeedPointerPosition(p);
    Input::FeedMouseButton(0, false);
    hasPrimary_ = false;
  }
}

void TouchTracker::EndEvents() {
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
  // Ids restart at 0 only when no finger is left: if finger 0 lifts while 1 stays, the next gets
  // 2.
  if (fingers_.empty()) nextFingerId_ = 0;
}

}  // namespace engine
