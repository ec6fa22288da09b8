#pragma once
// The game program around the engine runtime: sets up the services, registers the components,
// opens the first scene and runs frames. Headless runs step a fixed frame length (--dt); the window
// loop goes beside RunHeadless and shares Start and Shutdown. Depends on: engine (core, scene,
// services), game.
#include <string>

#include "GameOptions.h"

class GameApp {
 public:
  explicit GameApp(GameOptions options);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Data directory, log, scene loader, components, build list, first scene, and the --level
  // jump. Returns an error message, empty on success.
  std::string Start();
  // Runs `frames` frames of --dt seconds (fewer if the game asks to quit), then Shutdown. Returns
  // the exit code.
  int RunHeadless(int frames);
#ifdef __EMSCRIPTEN__
  // Draws on the page's canvas and hands the frames to the browser (one per display refresh);
  // returns at once. Returns 1, after Shutdown, when there is no WebGL 2.
  int RunBrowser();
#else
  // Opens the window and runs frames of real time until it is closed, then Shutdown. Without a
  // display anyone can see it says so and runs headless instead.
  int RunWindow();
  // Renders offscreen (no display needed) and writes one frame as a PNG: frame N with
  // --frames N, else the first fully loaded frame. Returns the exit code.
  int RunScreenshot(const std::string& path);
#endif
  // Application quit: OnApplicationQuit on every behaviour (the manager saves the progress),
  // the quit hooks (preferences), then every scene is closed. Safe to call twice.
  void Shutdown();

  static constexpr float kHeadlessStep = 1.0f / 60.0f;  // default frame length, seconds

 private:
  void StartAtLevel(int level);
  // The keys and the debug overlay, and the bot with --autoplay; they live for the whole run.
  void CreateAppObjects();
  class AppControls* controls_ = nullptr;

  GameOptions options_;
  bool started_ = false;
  bool shutDown_ = false;
};
