#pragma once
// The game program around the engine runtime: sets up the services, registers the components,
// opens the first scene and runs frames. Headless runs step a fixed 1/60 s; the window loop
// goes beside RunHeadless and shares Start and Shutdown.
// Depends on: engine (core, scene, services), game.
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
  // Runs `frames` frames of 1/60 s (fewer if the game asks to quit), then Shutdown. Returns the
  // exit code.
  int RunHeadless(int frames);
  // Application quit: OnApplicationQuit on every behaviour (the manager saves the progress),
  // the quit hooks (preferences), then every scene is closed. Safe to call twice.
  void Shutdown();

  static constexpr float kHeadlessStep = 1.0f / 60.0f;  // seconds

 private:
  void JumpToLevelOnFirstFrame(int level);

  GameOptions options_;
  bool started_ = false;
  bool shutDown_ = false;
};
