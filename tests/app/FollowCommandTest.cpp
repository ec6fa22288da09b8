// `glyphroll-spline follow`: the report of an automatic follower run on a spline file.
#include "FollowCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

// The two-node spline of the text file example: a straight branch 0 of length 10.
const std::string kTwoNodes =
    std::string(GLYPHROLL_TEST_DATA_DIR) + "/../splines/data/two_nodes.txt";

// The runtime is one shared instance, so it is reset on both sides of a test: objects made by one
// follower run can't reach the next.
class FollowCommand : public ::testing::Test {
 protected:
  void SetUp() override { engine::Runtime::Instance().Reset(); }
  void TearDown() override { engine::Runtime::Instance().Reset(); }
  // Parses and runs in one go for cases that should succeed. It checks with EXPECT because a fatal
  // ASSERT can't be used in a function that returns a value, so after a failure the caller still
  // gets a report, perhaps an empty one.
  spline_tool::FollowReport Run(std::vector<std::string> args) {
    spline_tool::FollowJob job;
    EXPECT_EQ(spline_tool::ParseFollowArguments(args, job), "");
    spline_tool::FollowReport report;
    std::string error;
    EXPECT_TRUE(spline_tool::RunFollower(job, report, error)) << error;
    return report;
  }
};

TEST_F(FollowCommand, ReportsWhenTheEndsAreReachedAndWhereTheFollowerIs) {
  struct Case {
    std::vector<std::string> options;
    double seconds;
    float distance;
    bool reversed;
    // In the second case 2.5 units a second for 8 s makes 20 units: out to the far end at 4 s and
    // back to the start at 8 s, facing forward again. In the last, the run starts from the far
    // end, reaches the start at 4 s and is 5 units out again at 6 s.
    std::vector<double> ends;  // times, alternately the far end and the start
  } cases[] = {
      {{"--speed", "2.5"}, 4, 10, true, {4}},  // by default it stops at the first end
      {{"--speed", "2.5", "--seconds", "8"}, 8, 0, false, {4, 8}},
      {{"--speed", "5", "--seconds", "3"}, 3, 5, true, {2}},
      {{"--reverse", "--seconds", "6"}, 6, 5, false, {4}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {kTwoNodes};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const spline_tool::FollowReport r = Run(args);
    EXPECT_NEAR(r.seconds, c.seconds, 1e-9) << c.options[0];
    EXPECT_NEAR(r.distance, c.distance, 1e-3f) << c.options[0];
    // The branch runs along x from the origin, so the x coordinate must equal the distance
    // travelled.
    EXPECT_NEAR(r.position[0], c.distance, 1e-3f) << c.options[0];
    EXPECT_EQ(r.reversed, c.reversed) << c.options[0];
    // Fatal on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(r.ends.size(), c.ends.size()) << c.options[0];
    for (std::size_t i = 0; i < c.ends.size(); ++i) {
      // The tolerance is far below one 1/60 s step (about 0.0167 s), so an end reported a whole
      // step late fails.
      EXPECT_NEAR(r.ends[i].time, c.ends[i], 1e-3) << c.options[0];
      EXPECT_EQ(r.ends[i].branch, 0);
    }
  }
}

TEST_F(FollowCommand, RefusesBadArgumentsAndUnusableFilesWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } parse[] = {
      {{}, "needs a spline file"},
      {{kTwoNodes, "--speed", "fast"}, "--speed wants"},
      {{kTwoNodes, "--speed", "-1"}, "--speed wants"},
      {{kTwoNodes, "--seconds", "nan"}, "--seconds wants"},
      {{kTwoNodes, "--seconds"}, "--seconds wants"},
      {{kTwoNodes, "--branch", "1.5"}, "--branch wants"},
      {{kTwoNodes, "--loop"}, "unknown option"},
      {{kTwoNodes, "other.txt"}, "one spline file"},
  };
  for (const Case& c : parse) {
    spline_tool::FollowJob job;
    // Accepted arguments give an empty string, which contains none of the messages, so wrongly
    // accepting a case fails here too.
    EXPECT_NE(spline_tool::ParseFollowArguments(c.args, job).find(c.message), std::string::npos)
        << c.message;
  }
  struct Run {
    std::vector<std::string> args;
    const char* message;
  } runs[] = {
      {{"/nonexistent/track.txt"}, "/nonexistent/track.txt: cannot open file"},
      {{kTwoNodes, "--branch", "3"}, "no branch 3"},
      // 700 / 60 = 11.7 units a step on a branch of 10: ends would be passed unreported.
      {{kTwoNodes, "--speed", "700"}, "one 1/60 s step is longer than branch 0"},
  };
  for (const Run& c : runs) {
    spline_tool::FollowJob job;
    // These arguments are well formed and must parse; the refusal has to come from the run, which
    // is where the file and its branches are known.
    ASSERT_EQ(spline_tool::ParseFollowArguments(c.args, job), "");
    spline_tool::FollowReport report;
    std::string error;
    EXPECT_FALSE(spline_tool::RunFollower(job, report, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
