#pragma once
// Branch events of followers and trains: fired when a follower enters a branch.
#include <string>

#include "splines/Follower.h"

namespace Tarnwick {

class EventClass {
 public:
  // Invokes the CustomEvent of each of the follower's events once per EventBranches entry whose
  // key text is `branchKey` in decimal and whose fork is Both or `branch_Fork`.
  static void EventsBranchTriggering(Follower& follower, int branchKey, Branch_Fork branch_Fork);
  // After branch `deletedKey` is gone: every entry whose key text reads as that key (text that
  // is not a whole number reads as 0) is reset to (Both, empty text).
  static void ForgetBranch(Follower& follower, int deletedKey);
  // The key a text names: its whole number, or 0 when it is not one.
  static int ReadKey(const std::string& text);
};

}  // namespace Tarnwick
