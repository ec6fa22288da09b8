#pragma once
// Sound and vibration, as the game asks for them: one-shot sounds and short rumbles. Both go to
// an output the platform back-end installs (SDL audio, SDL haptics); without one (no device, a
// headless run, CI) they are silently dropped. The Mixer is the software mixer behind the audio
// output: voices of clips summed into the device's buffer.
// Depends on: engine/audio (AudioClip).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class Audio {
 public:
  using Output = std::function<void(std::shared_ptr<const AudioClip>, float volume)>;
  // Plays `clip` once at `volume` (0..1) through the output; nothing without one or a clip.
  static void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume = 1);
  // Installs the output (none to remove it).
  static void SetOutput(Output output);
  static bool hasOutput();
};

class Haptics {
 public:
  using Output = std::function<void(float strength, int milliseconds)>;
  // A rumble of `strength` (0..1) for `milliseconds`; nothing on a device without one.
  static void Rumble(float strength, int milliseconds);
  static void SetOutput(Output output);
  static bool hasOutput();
};

class Mixer {
 public:
  explicit Mixer(int outputRate) : outputRate_(outputRate) {}
  // Adds a voice that plays `clip` from its start at `volume`. At most kMaxVoices play at once;
  // past that the oldest goes.
  void Play(std::shared_ptr<const AudioClip> clip, float volume);
  // Fills `out` with `frames` mono samples at the output rate: every voice summed (clips at
  // other rates are resampled), clamped to 16 bits; finished voices go.
  void Mix(std::int16_t* out, int frames);
  int voiceCount() const { return static_cast<int>(voices_.size()); }

  static constexpr int kMaxVoices = 16;

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    float volume;
    double position;  // in the clip's samples
  };
  int outputRate_;
  std::vector<Voice> voices_;
};

// Installs the loader of AudioClip assets (.wav files).
void RegisterAudioComponents();

}  // namespace engine
