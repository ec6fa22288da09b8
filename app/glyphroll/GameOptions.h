#pragma once
// Command line of the glyphroll executable.
#include <optional>
#include <string>
#include <vector>

struct GameOptions {
  bool headless = false;
  int frames = 600;                // headless frames of `dt` seconds
  bool framesGiven = false;        // --frames was on the command line
  float dt = 1.0f / 60.0f;         // frame length of --headless and --screenshot, seconds
  int width = 1280, height = 720;  // window or screenshot size
  bool fullscreen = false;
  std::string screenshot;    // write a PNG of an offscreen frame here and quit
  bool autoplay = false;     // a bot plays through the real pointer events
  std::string recordTo;      // the glyph recorder saves drawings here
  std::string dataDir;       // empty: the environment's choice
  std::optional<int> level;  // jump to this level after start
  std::string scene;         // open this scene file instead of build index 0
  bool help = false;
};

// Parses argv[1..]. Returns an error message (empty on success); `out` is filled as far as it
// got.
std::string ParseGameOptions(const std::vector<std::string>& args, GameOptions* out);

// The --help text.
std::string GameUsage();
