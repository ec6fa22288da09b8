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
  if (!options.headless) {
    std::fprintf(stderr, "glyphroll: this build has no window yet; run with --headless --frames N\n%s",
                 GameUsage().c_str());
    return 2;
  }
  GameApp app(options);
  if (std::string err = app.Start(); !err.empty()) {
    std::fprintf(stderr, "glyphroll: %s\n", err.c_str());
    app.Shutdown();
    return 1;
  }
  return app.RunHeadless(options.frames);
}
