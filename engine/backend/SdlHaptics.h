#pragma once
// Vibration on SDL2: the device's haptic rumble (a phone's vibrator, a force-feedback device),
// else the rumble of the first game controller that has one. Installs itself as
// engine::Haptics' output while it lives; Open gives null where there is nothing to shake.
// Depends on: engine/audio (Haptics), SDL2.
#include <memory>
#include <string>

namespace engine {

class SdlHaptics {
 public:
  static std::unique_ptr<SdlHaptics> Open(std::string* error);
  ~SdlHaptics();
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

 private:
  SdlHaptics() = default;
  void* haptic_ = nullptr;      // SDL_Haptic
  void* controller_ = nullptr;  // SDL_GameController
};

}  // namespace engine
