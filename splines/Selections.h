#pragma once
// The selected branch and node of a spline; -1 means none.

namespace Tarnwick {

struct Selections {
  int _BranchKey = 0;
  int _NodeIndex = 0;

  template <class Archive> void Reflect(Archive& a) {
    a("_BranchKey", _BranchKey);
    a("_NodeIndex", _NodeIndex);
  }
};

}  // namespace Tarnwick
