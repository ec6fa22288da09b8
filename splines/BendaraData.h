#pragma once
// The whole state of a spline: settings, selection, projection settings, keyboard keys for the
// keyboard-driven followers, and the branches. Owned by its Bendara component and persisted with
// it: DictBranches is flattened into the private Keys/Values mirror before saving and rebuilt
// from it after loading (the two hooks below), since the scene file stores records by value.
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "splines/Branch.h"
#include "splines/BranchDictionary.h"
#include "splines/Projection.h"
#include "splines/Selections.h"
#include "splines/SplineEnums.h"
#include "splines/SplineSettings.h"

namespace Tarnwick {

class Bendara;

class BendaraData {
 public:
  explicit BendaraData(Tarnwick::Bendara* owner = nullptr);
  BendaraData(const BendaraData&) = delete;
  BendaraData& operator=(const BendaraData&) = delete;

  User_Actions User_Action = User_Actions::None;
  Tarnwick::KeyboardDirection KeyboardDirection = Tarnwick::KeyboardDirection::None;
  Tarnwick::SplineSettings SplineSettings;
  Tarnwick::Selections Selections;
  Tarnwick::Projection Projection;
  // Keyboard axis in [-1, 1] shared by every keyboard-driven follower of the program.
  static inline float KeyboardInputValue = 0;
  engine::Ref<Tarnwick::Bendara> Bendara;  // the owning component
  engine::KeyCode UpKey = engine::KeyCode::UpArrow;
  engine::KeyCode DownKey = engine::KeyCode::DownArrow;
  engine::KeyCode LeftKey = engine::KeyCode::LeftArrow;
  engine::KeyCode RightKey = engine::KeyCode::RightArrow;
  BranchDictionary DictBranches;

  // Persistence hook: flattens DictBranches, in its order, into Keys/Values.
  void OnBeforeSerialize();
  // Persistence hook: rebuilds DictBranches from Keys/Values (entries beyond the shorter list and
  // repeated keys are dropped) and relinks the end records of shared nodes to one SharedNodeData.
  // The mirror is cleared afterwards: it only carries data between the hooks and the archive.
  void OnAfterDeserialize();

  // Persisted fields. Node lists, SharedNodeData and branches are stored by value (a loader
  // creates a fresh object per place); Point/Point1/Point2 and Bendara are object references.
  template <class Archive> void Reflect(Archive& a) {
    a("User_Action", User_Action);
    a("KeyboardDirection", KeyboardDirection);
    a("SplineSettings", SplineSettings);
    a("Selections", Selections);
    a("Projection", Projection);
    a("Bendara", Bendara);
    a("UpKey", UpKey);
    a("DownKey", DownKey);
    a("LeftKey", LeftKey);
    a("RightKey", RightKey);
    a("Keys", Keys);
    a("Values", Values);
  }

  // The persisted mirror, for archives without member access and for tests.
  std::vector<int>& PersistedKeys() { return Keys; }
  std::vector<Branch>& PersistedValues() { return Values; }

 private:
  std::vector<int> Keys;
  std::vector<Branch> Values;
};

}  // namespace Tarnwick
