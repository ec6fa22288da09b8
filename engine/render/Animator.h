#pragma once
// Animation controller: named states, each playing a keyframed clip on the transform hierarchy
// under the animator's object, and named triggers that start states. A state whose clip doesn't
// loop moves on to its `next` state when the clip ends (back to idle, typically), or holds its
// last pose when it has none.
//
// Controller file (JSON):
//   { "defaultState": "Idle",
//     "triggers": { "Cast": "Cast", "Dance": "Dance" },           // trigger name -> state
//     "states": [ { "name": "Idle", "clip": "Idle", "loop": true },
//                 { "name": "Cast", "clip": "Cast", "next": "Idle", "blend": 0.1 } ],
//     "clips": [ { "name": "Cast", "length": 0.6,
//                  "curves": [ { "path": "Body/ArmR",              // "" = the animator's object
//                                "keys": [ { "t": 0, "rotation": [0, 0, 0] },
//                                         { "t": 0.3, "rotation": [-80, 0, 0],
//                                           "position": [0, 1, 0] } ] } ] } ] }
// Keys hold any of "position", "rotation" (Euler degrees) and "scale" (local values); each
// channel is interpolated linearly between the keys that carry it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FileError.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

struct AnimationKey {
  float time = 0;  // seconds
  std::optional<Vector3> position, rotation, scale;
};

struct AnimationCurve3 {
  std::string path;
  std::vector<AnimationKey> keys;  // in time order
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds
  std::vector<AnimationCurve3> curves;
};

struct AnimatorState {
  std::string name;
  std::string clip;
  bool loop = false;
  std::string next;    // state after a non-looping clip ends; empty = hold the last pose
  float blend = 0.0f;  // seconds of cross-fade from the previous pose into this state
  float speed = 1.0f;
};

struct AnimatorController {
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::map<std::string, std::string> triggers;  // trigger -> state
  std::vector<AnimationClip> clips;

  const AnimatorState* FindState(const std::string& name) const;
  const AnimationClip* FindClip(const std::string& name) const;
  // Parses a controller; on bad data returns none with `error` (logged when null), its file
  // being `label`.
  static std::shared_ptr<AnimatorController> FromJson(const std::string& text,
                                                      FileError* error = nullptr,
                                                      const std::string& label = "controller");
  static std::shared_ptr<AnimatorController> Load(const std::string& path,
                                                  FileError* error = nullptr);
};

class Animator : public Behaviour {
 public:
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }
  float speed = 1.0f;

  // Requests the trigger's state; taken at the next animator update. Unknown triggers are
  // ignored (with a warning once per name).
  void SetTrigger(const std::string& trigger);
  void ResetTrigger(const std::string& trigger);
  // Switches to a state now (no cross-fade).
  void Play(const std::string& state);

  const std::string& GetCurrentStateName() const { return state_ ? state_->name : empty_; }
  const std::string& GetCurrentClipName() const { return clip_ ? clip_->name : empty_; }
  float stateTime() const { return time_; }  // seconds into the current state

  // Controller file (relative to the assets folder) loaded after a scene file sets it.
  std::string controllerPath;
  template <class Archive> void Reflect(Archive& a) {
    a("controller", controllerPath);
    a("speed", speed);
  }
  void OnAfterDeserialize();

  // Advances by `dt` seconds and poses the bones.
  void Advance(float dt);
  void Start() override;
  void LateUpdate() override;

 private:
  struct Pose {
    Vector3 position, scale;
    Quaternion rotation;
  };
  void Enter(const AnimatorState* state, bool crossFade);
  void Apply();
  Transform* Bone(const std::string& path);

  std::shared_ptr<const AnimatorController> controller_;
  const AnimatorState* state_ = nullptr;
  const AnimationClip* clip_ = nullptr;
  float time_ = 0;
  std::vector<std::string> pendingTriggers_;
  std::vector<std::string> warned_;
  std::map<std::string, Ref<Transform>> bones_;
  std::map<std::string, Pose> fadeFrom_;
  float fadeTime_ = 0, fadeLength_ = 0;
  std::string empty_;
};

}  // namespace engine
