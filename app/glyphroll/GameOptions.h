#pragma once
// Command line of the glyphroll executable.
#include <optional>
#include <string>
#include <vector>

struct GameOptions {
  bool headless = false;
  int frames = 600;            // headless frames of 1/60 s
  std::string dataDir;         // empty: the environment's choice
  std::optional<int> level;    // jump to this level after start
  std::string scene;           // open this scene file instead of build index 0
  bool help = false;
};

// Parses argv[1..]. Returns an error message (empty on success); `out` is filled as far as it
// got.
std::string ParseGameOptions(const std::vector<std::string>& args, GameOptions* out);

// The --help text.
std::string GameUsage();
