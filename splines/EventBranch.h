#pragma once
// A branch whose entry fires a follower event, and by which end.
#include <string>

#include "splines/FollowerEnums.h"

namespace Tarnwick {

struct EventBranch {
  Tarnwick::Branch_Fork Branch_Fork = Tarnwick::Branch_Fork::Both;
  std::string BranchKey;  // a branch key in decimal; empty matches nothing

  template <class Archive> void Reflect(Archive& a) {
    a("Branch_Fork", Branch_Fork);
    a("BranchKey", BranchKey);
  }
};

}  // namespace Tarnwick
