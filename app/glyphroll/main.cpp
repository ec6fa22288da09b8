// glyphroll: the game. See GameUsage() for the options.
#include <cstdio>
#include <string>
#include <vector>

#include "GameApp.h"
#include "GameOptions.h"
#ifdef __EMSCRIPTEN__
#include <emscripten/em_asm.h>

#include "engine/backend/WebStorage.h"
#include "engine/core/Log.h"
#include "engine/services/LogFile.h"

namespace {
// The page shows why the game did not start instead of an empty canvas.
void ShowOnPage(const std::string& message) {
  engine::Log::Error("glyphroll", message);
  EM_ASM(
      {
        if (Module.showError) Module.showError(UTF8ToString($0));
      },
      message.c_str());
}
}  // namespace
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  GameOptions options;
  if (std::string err = ParseGameOptions(args, &options); !err.empty()) {
#ifdef __EMSCRIPTEN__
    ShowOnPage(err);  // the command line's usage means nothing on a page
#else
    std::fprintf(stderr, "glyphroll: %s\n%s", err.c_str(), GameUsage().c_str());
#endif
    return 2;
  }
  if (options.help) {
    std::fputs(GameUsage().c_str(), stdout);
    return 0;
  }
#ifdef __EMSCRIPTEN__
  // In the browser the data directory lives in IndexedDB: the game starts once it is restored,
  // so the first frame already knows the player's progress. The browser's console is the log
  // (a log file there would only fill IndexedDB).
  if (options.dataDir.empty()) options.dataDir = "/data";
  engine::LogFile::SetFileEnabled(false);
  engine::WebStorage::Mount(options.dataDir, [options](const std::string& error) {
    if (!error.empty()) engine::Log::Warning("glyphroll", error);
    auto* app = new GameApp(options);  // lives as long as the page
    if (std::string err = app->Start(); !err.empty()) {
      ShowOnPage(err);
      app->Shutdown();
      return;
    }
    if (app->RunBrowser() != 0) ShowOnPage("this browser cannot draw the game: it needs WebGL 2");
  });
  return 0;
#else
  GameApp app(options);
  if (std::string err = app.Start(); !err.empty()) {
    std::fprintf(stderr, "glyphroll: %s\n", err.c_str());
    app.Shutdown();
    return 1;
  }
  if (!options.screenshot.empty()) return app.RunScreenshot(options.screenshot);
  if (options.headless) return app.RunHeadless(options.frames);
  return app.RunWindow();
#endif
}
