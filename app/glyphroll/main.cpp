// glyphroll: the game. See GameUsage() for the options.
#include <cstdio>
#include <string>
#include <vector>

#include "GameApp.h"
#include "GameOptions.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  GameOptions options;
  if (std::string err = ParseGameOptions(args, &options); !err.empty()) {
    std::fprintf(stderr, "glyphroll: %s\n%s", err.c_str(), GameUsage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(GameUsage().c_str(), stdout);
    return 0;
  }
  GameApp app(options);
  if (std::string err = app.Start(); !err.empty()) {
    std::fprintf(stderr, "glyphroll: %s\n", err.c_str());
    app.Shutdown();
    return 1;
  }
  if (!options.screenshot.empty()) return app.RunScreenshot(options.screenshot);
  if (options.headless) return app.RunHeadless(options.frames);
  return app.RunWindow();
}
