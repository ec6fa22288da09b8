/*
 * Moves one follower along a spline in fixed steps and reports where it ends up and when it
 * reached the ends of branches. Arguments are parsed into a job; RunFollower loads the spline,
 * refuses starts and speeds it cannot time properly, runs the steps and fills a report;
 * RunFollowCommand prints that report as text or JSON. Errors travel back as strings, so the exit
 * status is decided in one place.
 */
#include "FollowCommand.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/Json.h"
#include "splines/Bendara.h"
#include "splines/BendaraFile.h"
#include "splines/DistanceDataClass.h"
#include "splines/SimpleFollowerAnim.h"
#include "splines/SplineRandom.h"

namespace spline_tool {

namespace {

constexpr float kStep = 1.0f / 60;
// Reported times are computed in double from the step count, which can reach 216000 in the longest
// run.
constexpr double kStepSeconds = 1.0 / 60;
// Without --seconds the run stops at the first branch end, or after this long.
constexpr float kLongestRun = 3600;

int Fail(const std::string& message) {
  std::fprintf(stderr, "glyphroll-spline: %s\n", message.c_str());
  return 1;
}

// The whole text must be the number. from_chars also accepts "inf" and "nan" for floating types,
// so the callers that read those add isfinite.
template <class T> bool ReadWhole(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

std::string FollowUsage() {
  return "  follow FILE [--branch K] [--speed S] [--seconds T] [--reverse] [--seed N] [--json]\n"
         "                         run one automatic follower on the spline of FILE in steps of "
         "1/60 s\n"
         "                         (from branch K, default the first; S units per second at "
         "vertex speed\n"
         "                         100, default 2.5; for T seconds, default until it reaches a "
         "branch end;\n"
         "                         from the branch's end backwards; N seeds the choices at forks) "
         "and print\n"
         "                         where it is and when it reached each branch end\n";
}

// Returns an empty string on success, else the message to print; `job` may be partly filled by
// then.
std::string ParseFollowArguments(const std::vector<std::string>& args, FollowJob& job) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves `i` past it. A leading dash is no obstacle, so `--branch
    // -1` reads the key -1.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--reverse") {
      job.reverse = true;
    } else if (a == "--json") {
      job.json = true;
    } else if (a == "--branch") {
      if (!value(v) || !ReadWhole(v, job.branch))
        return "--branch wants a branch key, a whole number (e.g. --branch 0)";
      job.branchGiven = true;
    } else if (a == "--speed") {
      if (!value(v) || !ReadWhole(v, job.speed) || !std::isfinite(job.speed) || job.speed < 0)
        return "--speed wants a number of units per second, 0 or more (e.g. --speed 2.5)";
    } else if (a == "--seconds") {
      // Negative times are refused because RunFollower takes a negative job.seconds as "until the
      // first end".
      if (!value(v) || !ReadWhole(v, job.seconds) || !std::isfinite(job.seconds) ||
          job.seconds < 0 || job.seconds > kLongestRun)
        return "--seconds wants a time in seconds from 0 to 3600 (e.g. --seconds 8)";
    } else if (a == "--seed") {
      if (!value(v) || !ReadWhole(v, job.seed)) return "--seed wants a whole number 0 or more";
      job.seedGiven = true;
    } else if (!a.empty() && a[0] == '-') {
      return "follow: unknown option \"" + a + "\"";
    } else if (job.splineFile.empty()) {
      job.splineFile = a;
    } else {
      return "follow takes one spline file, got \"" + job.splineFile + "\" and \"" + a + "\"";
    }
  }
  if (job.splineFile.empty()) return "follow needs a spline file";
  return {};
}

// Returns false with `error` set if the file, the branch or the speed is refused; these checks
// come before anything is written to `report`.
bool RunFollower(const FollowJob& job, FollowReport& report, std::string& error) {
  engine::Scene* scene = engine::SceneManager::CreateScene("glyphroll-spline follow");
  engine::GameObject* splineObject = engine::GameObject::Create("Bendara", scene);
  Tarnwick::BendaraData& data = splineObject->AddComponent<Tarnwick::Bendara>()->BendaraData;
  if (engine::FileError readError;
      !Tarnwick::BendaraFile::ReadBendaraFile(job.splineFile, data, &readError)) {
    error = readError.ToString();
    return false;
  }
  if (data.DictBranches.empty())
    return error = job.splineFile + ": the spline has no branches", false;
  const int key = job.branchGiven ? job.branch : data.DictBranches.FirstKey();
  const Tarnwick::Branch* start = data.DictBranches.Find(key);
  if (!start) return error = job.splineFile + ": no branch " + std::to_string(key), false;
  if (Tarnwick::DistanceDataClass::FollowableSamples(*start) < 2)
    return error =
               job.splineFile + ": branch " + std::to_string(key) + " has fewer than two samples",
           false;

  // A step longer than a branch would pass more than one branch end in a step, and the times
  // reported would miss some of them.
  for (const auto& [k, b] : data.DictBranches) {
    // The loop covers more than the starting branch, as the follower may move on to others at
    // forks. Branches with too few samples or no speeds are passed over; max_element needs a
    // non-empty range to give a value.
    if (Tarnwick::DistanceDataClass::FollowableSamples(b) < 2 || b.Speed.empty()) continue;
    const double fastest = *std::max_element(b.Speed.begin(), b.Speed.end()) / 100.0;
    // Vertex speeds are percentages. At --speed 2.5 and a vertex speed of 200 a step covers 2.5 *
    // 2 / 60 = 0.083, so a branch 0.05 long is refused and the message offers 0.05 / (2 / 60) =
    // 1.5.
    if (job.speed * fastest * kStepSeconds <= b.Length) continue;
    char text[200];
    std::snprintf(text, sizeof text,
                  ": at --speed %g one 1/60 s step is longer than branch %d (length %g); use "
                  "--speed %g or less",
                  job.speed, k, b.Length, b.Length / (fastest * kStepSeconds));
    return error = job.splineFile + text, false;
  }
  if (job.seedGiven) Tarnwick::SplineRandom::Seed(job.seed);
  // Reported even if no seed was given, so that the run can be repeated with --seed.
  report.seed = Tarnwick::SplineRandom::CurrentSeed();
  Tarnwick::Follower follower;
  follower._BranchKey = key;
  follower.Speed = job.speed;
  follower.FollowerGO = engine::GameObject::Create("Follower", scene);
  if (job.reverse) {
    follower.Reverse = true;
    follower.Distance = start->Length;
  }

  const bool untilEnd = job.seconds < 0;
  // Rounded, since the quotient can fall just below a whole number: 8 s must give 480 steps, not
  // 479. Times under half a step give none.
  const long steps = std::lround((untilEnd ? kLongestRun : job.seconds) / kStepSeconds);
  long done = 0;
  for (; done < steps && !(untilEnd && !report.ends.empty()); ++done) {
    const Tarnwick::FollowStep step = Tarnwick::SimpleFollowerAnim::Follow(data, follower, kStep);
    if (!step.reachedEnd) continue;
    // When, within the step, the end was reached: the step's speed is constant.
    const Tarnwick::Branch* branch = data.DictBranches.Find(step.branchKey);
    const float target = step.reverse ? 0.0f : (branch ? branch->Length : step.to);
    const float span = step.to - step.from;
    // Share of the step that passed before the end was reached. From 4.98 to 5.02 on a branch 5
    // long it is 0.5; after 119 full steps that gives 119.5 / 60 = 1.992 s. Reversed, both
    // differences are negative and the signs cancel. A step without movement counts as a whole
    // one.
    const double fraction = span == 0 ? 1.0 : std::clamp((target - step.from) / span, 0.0f, 1.0f);
    report.ends.push_back({(done + fraction) * kStepSeconds, step.branchKey, step.reverse});
  }
  // Counts whole steps, so a run that stops at an end shows a time up to one step later than that
  // end's own.
  report.seconds = done * kStepSeconds;
  // Where the follower is now: its distance on its branch, not where its object was last put.
  const Tarnwick::Branch& now = data.DictBranches.at(follower._BranchKey);
  const engine::Vector3 p =
      Tarnwick::DistanceDataClass::DataExtraction(now, follower.Distance).Position;
  report.branch = follower._BranchKey;
  report.distance = follower.Distance;
  report.length = now.Length;
  report.position[0] = p.x;
  report.position[1] = p.y;
  report.position[2] = p.z;
  report.reversed = follower.Reverse;
  return true;
}

// Returns 2 with the usage text for bad arguments, 1 if the run is refused, else 0; reaching no
// end is still a success.
int RunFollowCommand(const std::vector<std::string>& args) {
  FollowJob job;
  if (std::string error = ParseFollowArguments(args, job); !error.empty()) {
    std::fprintf(stderr, "glyphroll-spline: %s\n\n%s", error.c_str(), FollowUsage().c_str());
    return 2;
  }
  FollowReport r;
  std::string error;
  if (!RunFollower(job, r, error)) return Fail(error);
  if (job.json) {
    engine::Json out;
    out["file"] = job.splineFile;
    out["seconds"] = r.seconds;
    out["branch"] = r.branch;
    out["distance"] = r.distance;
    out["length"] = r.length;
    out["position"] = {r.position[0], r.position[1], r.position[2]};
    out["reversed"] = r.reversed;
    out["seed"] = r.seed;
    engine::Json list = engine::Json::array();
    for (const EndReached& e : r.ends)
      list.push_back(
          {{"time", e.time}, {"branch", e.branch}, {"end", e.atStart ? "start" : "end"}});
    // An empty array when no end was reached, so readers of the JSON find the key in either case.
    out["ends"] = list;
    std::printf("%s\n", out.dump(2).c_str());
    return 0;
  }
  std::printf(
      "%s after %.3f s: branch %d, distance %.3f of %.3f, position (%.3f, %.3f, %.3f), %s\n",
      job.splineFile.c_str(), r.seconds, r.branch, r.distance, r.length, r.position[0],
      r.position[1], r.position[2],
      r.reversed ? "reversed (heading for the branch's start)" : "not reversed");
  if (r.ends.empty()) {
    std::printf("no branch end reached%s\n", job.seconds < 0 ? " within 3600 s" : "");
    return 0;
  }
  std::printf("branch ends reached:\n");
  for (const EndReached& e : r.ends)
    std::printf("  %.3f s  branch %d  %s\n", e.time, e.branch, e.atStart ? "start" : "end");
  return 0;
}

}  // namespace spline_tool
