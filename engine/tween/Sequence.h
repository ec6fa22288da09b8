#pragma once
// A timeline of tweens, intervals and callbacks played as one tween.
//
//   Sequence::Create()
//       .Append(Tween::Fade(highlight, 0.0f, 1.0f))
//       .Append(Tween::Fade(highlight, 0.4f, 1.0f))
//       .SetLoops(-1);
//
// Append puts a tween after everything so far; Join starts it together with the last tween,
// interval or callback added; Insert at a given time. A tween added to a sequence is played by it
// (its own delay shifts its start; its own id and callbacks still apply) and can no longer be
// killed by id on its own. A Restart loop rewinds every item to its start values before playing
// again. If any item's target is destroyed the whole sequence stops silently.
#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
 public:
  Sequence() = default;
  static Sequence Create();

  Sequence& Append(Tween t);
  Sequence& Join(Tween t);
  Sequence& Insert(float atSeconds, Tween t);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

  // The settings of Tween, returning the sequence.
  Sequence& SetEase(Ease e) {
    Tween::SetEase(e);
    return *this;
  }
  Sequence& SetDelay(float s) {
    Tween::SetDelay(s);
    return *this;
  }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
    Tween::SetLoops(loops, type);
    return *this;
  }
  Sequence& SetUpdate(bool unscaledTime) {
    Tween::SetUpdate(unscaledTime);
    return *this;
  }
  Sequence& SetId(TweenId id) {
    Tween::SetId(std::move(id));
    return *this;
  }
  Sequence& SetTag(TweenId id) {
    Tween::SetId(std::move(id));
    return *this;
  }
  Sequence& SetLink(const Object* obj) {
    Tween::SetLink(obj);
    return *this;
  }
  Sequence& OnComplete(std::function<void()> fn) {
    Tween::OnComplete(std::move(fn));
    return *this;
  }
  Sequence& OnStepComplete(std::function<void()> fn) {
    Tween::OnStepComplete(std::move(fn));
    return *this;
  }
  Sequence& OnUpdate(std::function<void()> fn) {
    Tween::OnUpdate(std::move(fn));
    return *this;
  }

 private:
  explicit Sequence(std::shared_ptr<detail::SequenceCore> core) : Tween(core) {}
  detail::SequenceCore* seq() const;
  // Takes `t` out of the top-level list; false (with a warning) when it can't join a sequence.
  bool Adopt(const Tween& t);
};

}  // namespace engine
