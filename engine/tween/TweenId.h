#pragma once
// The tag a tween carries so it can be found again: a number, a string or the identity of an
// engine object (its instance id, so a tag never matches a different object at a reused address).
#include <cstdint>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class TweenId {
 public:
  TweenId() = default;
  TweenId(int value) : kind_(Kind::Number), number_(value) {}                // NOLINT
  TweenId(int64_t value) : kind_(Kind::Number), number_(value) {}            // NOLINT
  TweenId(const char* text) : kind_(Kind::Text), text_(text ? text : "") {}  // NOLINT
  TweenId(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}   // NOLINT
  // A null object gives the empty id.
  TweenId(const Object* obj)  // NOLINT
      : kind_(obj ? Kind::Object : Kind::None), number_(obj ? obj->GetInstanceID() : 0) {}

  bool empty() const { return kind_ == Kind::None; }
  friend bool operator==(const TweenId& a, const TweenId& b) {
    return a.kind_ == b.kind_ && a.number_ == b.number_ && a.text_ == b.text_;
  }
  friend bool operator!=(const TweenId& a, const TweenId& b) { return !(a == b); }

 private:
  enum class Kind { None, Number, Text, Object };
  Kind kind_ = Kind::None;
  int64_t number_ = 0;
  std::string text_;
};

}  // namespace engine
