// glyphroll-difficulty: plays the shipped levels headless with a human-like player model and
// prints, per level, the share of first tries won and how close the balls came to the end.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "DifficultyMeasure.h"
#include "engine/services/LogFile.h"

namespace {

// Goes to stdout for --help and to stderr after a bad argument. The defaults and player ranges
// quoted here repeat the values in main and PlayerModel, so they must change together.
const char* kUsage =
    "usage: glyphroll-difficulty [--levels A-B] [--plays N] [--seed S] [--dt SECONDS]\n"
    "Plays each level N times headless with a human-like player (a look of 0.6 to 1.2 s before\n"
    "each drawing, a person's drawing speed, 5 to 10 % of drawings misdrawn) and prints the\n"
    "share of plays won and the tightest and median margin (track distance between the leading\n"
    "ball and the end at its closest).\n"
    "  --levels A-B  levels counted from 0 (default 0-9); one number for one level\n"
    "  --plays N     plays per level (default 60)\n"
    "  --seed S      seed of the first play; play i uses S + i (default 1)\n"
    "  --dt SECONDS  frame length (default 0.016667)\n";

// Accepts a whole decimal number within lo..hi and writes *out on success alone. "12x" fails
// because end stops at the x. A number too long for long is clamped by strtol to the type's limit,
// which lies outside the ranges used here.
bool ParseInt(const std::string& s, long lo, long hi, long* out) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  long first = 0, last = 9, plays = 60, seed = 1;
  float dt = 1.0f / 60.0f;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // Past --help, an option takes one value, so this check must come before args[++i] reads it.
    if (i + 1 >= args.size()) {
      std::fprintf(stderr, "glyphroll-difficulty: %s needs a value\n%s", a.c_str(), kUsage);
      return 2;
    }
    const std::string& v = args[++i];
    bool ok = true;
    if (a == "--levels") {
      size_t dash = v.find('-');
      // "3" has no dash and is parsed into both ends. For "2-5" first becomes 2 and then serves as
      // the lower bound for last, so "5-2" is refused; the left side of the && has to run first.
      ok = dash == std::string::npos
               ? ParseInt(v, 0, 100000, &first) && ParseInt(v, 0, 100000, &last)
               : ParseInt(v.substr(0, dash), 0, 100000, &first) &&
                     ParseInt(v.substr(dash + 1), first, 100000, &last);
    } else if (a == "--plays") {
      ok = ParseInt(v, 1, 100000, &plays);
    } else if (a == "--seed") {
      // 2^30 plus the largest play count still fits an unsigned, so seed + i does not wrap.
      ok = ParseInt(v, 0, 1L << 30, &seed);
    } else if (a == "--dt") {
      char* end = nullptr;
      dt = std::strtof(v.c_str(), &end);
      // Written as a range that must hold, so "nan" fails it too.
      ok = !v.empty() && *end == '\0' && dt >= 1.0f / 240 && dt <= 0.1f;
    } else {
      std::fprintf(stderr, "glyphroll-difficulty: unknown option %s\n%s", a.c_str(), kUsage);
      return 2;
    }
    if (!ok) {
      std::fprintf(stderr, "glyphroll-difficulty: bad value for %s: \"%s\"\n%s", a.c_str(),
                   v.c_str(), kUsage);
      return 2;
    }
  }

  std::error_code ec;
  // The process id in the name gives runs side by side their own save files.
  std::filesystem::path dir = std::filesystem::temp_directory_path(ec) /
                              ("glyphroll-difficulty-" + std::to_string(::getpid()));
  engine::LogFile::SetStderrEnabled(false);
  int code = 0;
  {
    // This block ends the measurement, and with it shuts the game down, before its folder is
    // removed below.
    DifficultyMeasure measure(dir.string());
    if (std::string err = measure.Start(); !err.empty()) {
      std::fprintf(stderr, "glyphroll-difficulty: %s\n", err.c_str());
      code = 1;
    } else {
      std::printf("%-6s %6s %6s %9s %8s %8s %9s\n", "level", "plays", "won", "tightest", "median",
                  "mean s", "misdrawn");
      for (long level = first; level <= last; ++level) {
        // The levels share the same base seed, so play i meets each level with the same person's
        // habits.
        auto results = measure.PlayLevel(static_cast<int>(level), static_cast<int>(plays),
                                         PlayerModel{}, static_cast<unsigned>(seed), dt);
        // Empty means that not even the first play opened. Rows already printed stand, and the
        // exit code becomes 1; bad arguments give 2.
        if (results.empty()) {
          std::fprintf(stderr, "glyphroll-difficulty: level %ld did not open\n", level);
          code = 1;
          break;
        }
        LevelSummary s = Summarise(static_cast<int>(level), results);
        std::printf("%-6d %6d %5.0f%% %9.1f %8.1f %8.1f %8.1f%%\n", s.level, s.plays,
                    s.winRate * 100, s.tightest, s.medianClosest, s.meanSeconds,
                    s.misdrawShare * 100);
        // Shows a finished level at once, even when stdout is a pipe or file and would be
        // buffered.
        std::fflush(stdout);
      }
    }
  }
  std::filesystem::remove_all(dir, ec);
  return code;
}
