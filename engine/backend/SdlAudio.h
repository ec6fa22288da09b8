#pragma once
// The sound output on SDL2's audio: opens the default device, mixes the game's one-shot sounds
// into it on SDL's audio thread and installs itself as engine::Audio's output while it lives.
// Open fails (null, with the reason) where there is no device; the game then stays silent.
// Depends on: engine/audio (Audio, Mixer), SDL2.
#include <memory>
#include <string>

#include "engine/audio/Audio.h"

namespace engine {

class SdlAudio {
 public:
  static std::unique_ptr<SdlAudio> Open(std::string* error);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  int sampleRate() const { return rate_; }

 private:
  SdlAudio() = default;
  static void Callback(void* self, unsigned char* stream, int bytes);

  unsigned device_ = 0;
  int rate_ = 0;
  std::unique_ptr<Mixer> mixer_;
};

}  // namespace engine
