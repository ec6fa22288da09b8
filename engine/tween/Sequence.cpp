/*
 * Builds a timeline by turning each added tween or callback into an item with a start time on one
 * SequenceCore. Adopt claims a tween, then Place stores the item and stretches the duration, while
 * lastStart remembers where the current group begins so that Join can start alongside it. Create
 * registers the core with the TweenManager, so the sequence is advanced like a plain tween.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

Sequence Sequence::Create() {
  auto core = std::make_shared<detail::SequenceCore>();
  detail::TweenManager::Instance().Add(core);
  return Sequence(core);
}

detail::SequenceCore* Sequence::seq() const {
  return static_cast<detail::SequenceCore*>(core_.get());
}

bool Sequence::Adopt(const Tween& t) {
  if (!core_ || core_->killed) return false;
  if (!t.core_ || t.core_->killed || t.core_->nested || t.core_ == core_) {
    Log::Warning("tween", "a finished, nested or self tween cannot join a sequence");
    return false;
  }
  // From here the manager skips this tween and drops it from its list, so it is not advanced
  // twice.
  t.core_->nested = true;
  return true;
}

Sequence& Sequence::Insert(float atSeconds, Tween t) {
  if (!Adopt(t)) return *this;
  detail::SequenceCore::Item item;
  // The tween's own delay becomes part of the start: inserted at 2 with a delay of 0.5 it starts
  // at 2.5, and a following Join counts from 2.5.
  item.start = std::max(atSeconds, 0.0f) + t.core_->delay;
  item.length = t.core_->NestedLength();
  item.tween = t.core_;
  seq()->lastStart = item.start;
  seq()->Place(std::move(item));
  return *this;
}

Sequence& Sequence::Append(Tween t) {
  if (!core_) return *this;
  return Insert(core_->duration, std::move(t));
}

Sequence& Sequence::Join(Tween t) {
  if (!core_) return *this;
  float at = seq()->lastStart;
  if (!Adopt(t)) return *this;
  detail::SequenceCore::Item item;
  item.start = at + t.core_->delay;
  item.length = t.core_->NestedLength();
  item.tween = t.core_;
  seq()->Place(std::move(item));  // Join keeps the group's start for the next Join
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (!core_) return *this;
  seq()->lastStart = core_->duration;  // a Join after an interval starts with the interval
  core_->duration += std::max(seconds, 0.0f);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (!core_) return *this;
  float d = std::max(seconds, 0.0f);
  // Items and lastStart shift together, so a later Join still lines up with its group.
  for (auto& it : seq()->items) it.start += d;
  seq()->lastStart += d;
  core_->duration += d;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (!core_) return *this;
  return InsertCallback(core_->duration, std::move(fn));
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  if (!core_ || core_->killed) return *this;
  detail::SequenceCore::Item item;
  item.start = std::max(atSeconds, 0.0f);
  item.callback = std::move(fn);
  seq()->lastStart = item.start;
  seq()->Place(std::move(item));
  return *this;
}

}  // namespace engine
