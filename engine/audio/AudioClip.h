#pragma once
// A sound: mono 16-bit samples at a sample rate, read from a WAV file (PCM, 8 or 16 bits, one or
// two channels; two are mixed down to one). An asset like any other: fields hold it through
// {"asset": "sounds/Hit.wav"} once RegisterAudioComponents() installed its loader.
// Depends on: engine/core (Object).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AudioClip : public Object {
 public:
  int sampleRate = 22050;             // samples a second
  std::vector<std::int16_t> samples;  // mono

  float length() const {  // seconds
    return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f;
  }

  // Reads a WAV file's bytes. Null for anything else, with the reason in *error.
  static std::shared_ptr<AudioClip> FromWav(std::span<const std::uint8_t> bytes,
                                            std::string* error);
  // The clip as a 16-bit mono WAV file.
  std::vector<std::uint8_t> ToWav() const;
};

}  // namespace engine
