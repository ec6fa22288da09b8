/*
 * Reads animation controllers from JSON and plays them by writing sampled local poses to
 * transforms. Each LateUpdate runs Advance, which takes the queued triggers, moves the clock,
 * follows a finished state to its next one and has Apply sample the curves. States are entered
 * through Enter, which restarts the clock and captures the poses a cross-fade starts from. state_
 * and clip_ point into the lists of the controller that controller_ holds, so those lists must not
 * change while it plays.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/AssetPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

using nlohmann::json;

// A fault in the controller file: the field it is in ("clips[0].length") and what is wrong.
struct ParseError {
  std::string field;
  std::string what;
};

Vector3 ReadVec3(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    throw ParseError{where, "expected [x, y, z]"};
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// An absent key gives the fallback, but a key that is present with an unusable type, null
// included, throws with the full field path.
template <class T> T Field(const json& j, const char* key, T fallback, const std::string& where) {
  if (!j.contains(key)) return fallback;
  try {
    return j.at(key).get<T>();
  } catch (const json::exception&) {
    throw ParseError{where.empty() ? std::string(key) : where + "." + key, "has the wrong type"};
  }
}

std::optional<Vector3> Channel(const AnimationKey& k, int channel) {
  return channel == 0 ? k.position : channel == 1 ? k.rotation : k.scale;
}

// Linear interpolation of one channel between the keys that carry it.
std::optional<Vector3> Sample(const std::vector<AnimationKey>& keys, int channel, float t) {
  const AnimationKey* before = nullptr;
  for (const AnimationKey& k : keys) {
    std::optional<Vector3> v = Channel(k, channel);
    if (!v) continue;
    // Relies on the keys being in time order. At or before the first key that has the channel,
    // that key's value is returned as it is. Otherwise, keys at 0 and 0.3 sampled at 0.1 give f =
    // 1/3, so a rotation going from 0 to -80 reads about -26.7.
    if (k.time >= t) {
      if (!before) return v;
      float span = k.time - before->time;
      float f = span > 0.0f ? (t - before->time) / span : 1.0f;
      return Vector3::LerpUnclamped(*Channel(*before, channel), *v, f);
    }
    before = &k;
  }
  // Past the last key its value holds. If no key has the channel the result is empty, and Apply
  // leaves that part of the transform alone.
  return before ? Channel(*before, channel) : std::nullopt;
}

}  // namespace

const AnimatorState* AnimatorController::FindState(const std::string& n) const {
  for (const auto& s : states)
    if (s.name == n) return &s;
  return nullptr;
}

const AnimationClip* AnimatorController::FindClip(const std::string& n) const {
  for (const auto& c : clips)
    if (c.name == n) return &c;
  return nullptr;
}

// Reads clips, then states, then triggers and the default state, because each step checks names
// against what was read before it. Faults are thrown as ParseError from any depth and reported in
// one place, and the half-built controller is dropped.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const std::string& text,
                                                                 FileError* error,
                                                                 const std::string& label) {
  auto ctl = std::make_shared<AnimatorController>();
  try {
    FileError syntax(label, {}, {});
    json j = ParseJsonText<json>(text, syntax);
    if (j.is_discarded()) {
      ReportFileError(error, std::move(syntax), "animator");
      return nullptr;
    }
    if (!j.is_object()) throw ParseError{"", "expected an object"};
    for (size_t ci = 0; ci < j.value("clips", json::array()).size(); ++ci) {
      const json& c = j["clips"][ci];
      std::string where = "clips[" + std::to_string(ci) + "]";
      AnimationClip clip;
      clip.name = Field<std::string>(c, "name", "", where);
      clip.length = Field<float>(c, "length", 1.0f, where);
      // A looping state takes its time modulo the length, which would be NaN for a length of zero.
      if (!(clip.length > 0.0f)) throw ParseError{where + ".length", "must be positive"};
      for (size_t k = 0; k < c.value("curves", json::array()).size(); ++k) {
        const json& cj = c["curves"][k];
        std::string cw = where + ".curves[" + std::to_string(k) + "]";
        AnimationCurve3 curve;
        curve.path = Field<std::string>(cj, "path", "", cw);
        for (size_t q = 0; q < cj.value("keys", json::array()).size(); ++q) {
          const json& kj = cj["keys"][q];
          std::string kw = cw + ".keys[" + std::to_string(q) + "]";
          AnimationKey key;
          key.time = Field<float>(kj, "t", 0.0f, kw);
          if (kj.contains("position")) key.position = ReadVec3(kj["position"], kw + ".position");
          if (kj.contains("rotation")) key.rotation = ReadVec3(kj["rotation"], kw + ".rotation");
          if (kj.contains("scale")) key.scale = ReadVec3(kj["scale"], kw + ".scale");
          curve.keys.push_back(key);
        }
        // Sample needs time order. A stable sort keeps keys with equal times in file order, so
        // such a pair makes a step: the first counts at that time, the last just after it.
        std::stable_sort(
            curve.keys.begin(), curve.keys.end(),
            [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
        clip.curves.push_back(std::move(curve));
      }
      ctl->clips.push_back(std::move(clip));
    }
    for (size_t si = 0; si < j.value("states", json::array()).size(); ++si) {
      const json& s = j["states"][si];
      std::string where = "states[" + std::to_string(si) + "]";
      AnimatorState st;
      st.name = Field<std::string>(s, "name", "", where);
      // The clip defaults to the state's own name, so a state "Idle" without a "clip" plays the
      // clip "Idle".
      st.clip = Field<std::string>(s, "clip", st.name, where);
      st.loop = Field<bool>(s, "loop", false, where);
      st.next = Field<std::string>(s, "next", "", where);
      st.blend = Field<float>(s, "blend", 0.0f, where);
      st.speed = Field<float>(s, "speed", 1.0f, where);
      if (!ctl->FindClip(st.clip)) throw ParseError{where, "no clip named \"" + st.clip + "\""};
      ctl->states.push_back(std::move(st));
    }
    // Checked only when all states are in, since a state may lead to one further down the list.
    for (const auto& st : ctl->states)
      if (!st.next.empty() && !ctl->FindState(st.next))
        throw ParseError{"states." + st.name, "no next state named \"" + st.next + "\""};
    if (j.contains("triggers")) {
      if (!j["triggers"].is_object()) throw ParseError{"triggers", "expected an object"};
      for (auto& [trigger, state] : j["triggers"].items()) {
        if (!state.is_string() || !ctl->FindState(state.get<std::string>()))
          throw ParseError{"triggers." + trigger, "no such state"};
        ctl->triggers[trigger] = state.get<std::string>();
      }
    }
    // Without the key the first state is the default. A controller with no states gets an empty
    // name, which is accepted and plays nothing.
    ctl->defaultState =
        Field<std::string>(j, "defaultState", ctl->states.empty() ? "" : ctl->states[0].name, "");
    if (!ctl->defaultState.empty() && !ctl->FindState(ctl->defaultState))
      throw ParseError{"defaultState", "no state named \"" + ctl->defaultState + "\""};
  } catch (const ParseError& e) {
    std::string place = e.field.empty() ? std::string() : "field \"" + e.field + "\"";
    ReportFileError(error, FileError(label, place, e.what), "animator");
    return nullptr;
  } catch (const json::exception& e) {
    // Catches library errors that Field does not turn into a ParseError, such as a number in
    // "clips" where an object is needed.
    ReportFileError(error, FileError(label, {}, e.what()), "animator");
    return nullptr;
  }
  return ctl;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path,
                                                             FileError* error) {
  FileError err(path, {}, {});
  std::string text;
  if (!ReadTextFile(path, text, err)) {
    ReportFileError(error, std::move(err), "animator");
    return nullptr;
  }
  return FromJson(text, error, path);
}

// Replacing the controller may free the old one, so the pointers into it are cleared, along with
// queued triggers and cached bones. The new default state starts without a fade.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  state_ = nullptr;
  clip_ = nullptr;
  bones_.clear();
  pendingTriggers_.clear();
  if (controller_) Enter(controller_->FindState(controller_->defaultState), false);
}

void Animator::SetTrigger(const std::string& trigger) { pendingTriggers_.push_back(trigger); }

// Removes every queued request of that name, not just the latest.
void Animator::ResetTrigger(const std::string& trigger) {
  pendingTriggers_.erase(std::remove(pendingTriggers_.begin(), pendingTriggers_.end(), trigger),
                         pendingTriggers_.end());
}

// An unknown state is ignored, and naming the current one restarts it. Queued triggers stay and
// can still switch state at the next Advance.
void Animator::Play(const std::string& state) {
  if (!controller_) return;
  if (const AnimatorState* s = controller_->FindState(state)) Enter(s, false);
}

// Caches lookups by path. An entry that tests empty is searched for again on each call, so a bone
// that was missing is found once it exists.
Transform* Animator::Bone(const std::string& path) {
  auto it = bones_.find(path);
  if (it != bones_.end() && it->second) return it->second.get();
  Transform* t = path.empty() ? transform() : transform()->Find(path);
  bones_[path] = t;
  return t;
}

// A null state is allowed: it leaves clip_ null and Advance then poses nothing. The fade starts
// from the bones' present transforms, so entering a state in the middle of another fade continues
// from the pose on show.
void Animator::Enter(const AnimatorState* state, bool crossFade) {
  state_ = state;
  clip_ = state ? controller_->FindClip(state->clip) : nullptr;
  time_ = 0;
  fadeFrom_.clear();
  fadeTime_ = 0;
  fadeLength_ = crossFade && state ? state->blend : 0.0f;
  if (fadeLength_ > 0.0f && clip_) {
    for (const auto& curve : clip_->curves)
      if (Transform* b = Bone(curve.path))
        fadeFrom_[curve.path] = {b->localPosition(), b->localScale(), b->localRotation()};
  }
}

void Animator::OnAfterDeserialize() {
  if (controllerPath.empty()) return;
  // A bad controller file is logged by the reader; the animator then stays without one.
  if (auto ctl = AnimatorController::Load(AssetPaths::Resolve(controllerPath))) SetController(ctl);
}

// Does nothing if a state has already been entered, so one chosen earlier with Play is not
// restarted.
void Animator::Start() {
  if (controller_ && !state_) Enter(controller_->FindState(controller_->defaultState), false);
}

void Animator::LateUpdate() { Advance(Time::deltaTime()); }

void Animator::Advance(float dt) {
  if (!controller_) return;
  std::vector<std::string> triggers;
  triggers.swap(pendingTriggers_);
  for (const std::string& t : triggers) {
    auto it = controller_->triggers.find(t);
    if (it == controller_->triggers.end()) {
      if (std::find(warned_.begin(), warned_.end(), t) == warned_.end()) {
        warned_.push_back(t);
        Log::Warning("animator", gameObject()->name + ": no trigger named \"" + t + "\"");
      }
      continue;
    }
    // Triggers apply in the order they were set, so with several in one update the last known one
    // wins. No pose is written in between, so its fade still starts from the pose on show.
    Enter(controller_->FindState(it->second), true);
  }
  if (!state_ || !clip_) return;
  // Both speeds scale the clip clock but not the fade: dt 0.1 with speeds 2 and 1.5 adds 0.3 to
  // time_ and 0.1 to fadeTime_.
  time_ += dt * speed * state_->speed;
  fadeTime_ += dt;
  if (!state_->loop && time_ >= clip_->length && !state_->next.empty()) {
    // Saved before Enter zeroes the clock, so time past the end isn't lost: length 0.6 reached at
    // 0.65 starts the next state at 0.05.
    float over = time_ - clip_->length;
    Enter(controller_->FindState(state_->next), true);
    time_ = over;
  }
  Apply();
}

// Needs state_ and clip_ set, which Advance checks. With length 0.6 and time 1.5, a looping state
// samples at about 0.3 and any other stays at 0.6.
void Animator::Apply() {
  float t = state_->loop ? std::fmod(time_, clip_->length) : std::min(time_, clip_->length);
  float fade = fadeLength_ > 0.0f ? Mathf::Clamp01(fadeTime_ / fadeLength_) : 1.0f;
  for (const auto& curve : clip_->curves) {
    Transform* b = Bone(curve.path);
    if (!b) continue;
    auto from = fadeFrom_.find(curve.path);
    // A bone with no pose captured on entry takes the clip's values at once.
    bool blending = fade < 1.0f && from != fadeFrom_.end();
    if (auto p = Sample(curve.keys, 0, t))
      b->SetLocalPosition(blending ? Vector3::LerpUnclamped(from->second.position, *p, fade) : *p);
    if (auto r = Sample(curve.keys, 1, t)) {
      // Angles are interpolated as numbers before this conversion, so keys of 0 and 360 make a
      // full turn; only the cross-fade takes the path between two orientations.
      Quaternion q = Quaternion::Euler(*r);
      b->SetLocalRotation(blending ? Quaternion::Slerp(from->second.rotation, q, fade) : q);
    }
    if (auto s = Sample(curve.keys, 2, t))
      b->SetLocalScale(blending ? Vector3::LerpUnclamped(from->second.scale, *s, fade) : *s);
  }
}

}  // namespace engine
