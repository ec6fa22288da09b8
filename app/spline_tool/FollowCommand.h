#pragma once
// `glyphroll-spline follow`: runs one automatic follower along a spline text file in fixed steps
// of 1/60 s and tells where it is at the end and when it reached each branch end, so a level
// designer can see how long a ball takes to the end of a track.
// Depends on: splines, engine (core, scene for JSON).
#include <string>
#include <vector>

namespace spline_tool {

struct FollowJob {
  std::string splineFile;
  bool branchGiven = false;
  int branch = 0;
  float speed = 2.5f;    // units per second at vertex speed 100
  float seconds = -1;    // how long to run; negative: until the first branch end
  bool reverse = false;  // start at the branch's end, heading for its start
  bool seedGiven = false;
  unsigned long long seed = 0;  // fork choices
  bool json = false;
};

struct EndReached {
  double time;  // seconds from the start
  int branch;
  bool atStart;  // the branch's start (heading back), else its end
};

struct FollowReport {
  double seconds = 0;  // how long it ran
  int branch = 0;
  float distance = 0, length = 0;
  float position[3] = {0, 0, 0};
  bool reversed = false;
  unsigned long long seed = 0;
  std::vector<EndReached> ends;
};

// Runs the follower; false with a message in `error` when the file or branch cannot be used.
bool RunFollower(const FollowJob& job, FollowReport& report, std::string& error);

// The usage lines of the command (for the tool's help).
std::string FollowUsage();

// Parses the arguments after "follow". Returns an error message, empty when `job` is complete.
std::string ParseFollowArguments(const std::vector<std::string>& args, FollowJob& job);

// Runs the command and prints the report to stdout. Returns the exit code (0 done, 1 failure,
// 2 bad arguments); messages go to stderr with the tool's prefix.
int RunFollowCommand(const std::vector<std::string>& args);

}  // namespace spline_tool
