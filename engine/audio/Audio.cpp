/*
 * Passes one-shot sounds and rumbles to installed callbacks, and mixes playing clips in software.
 * Audio and Haptics each keep one process-wide output, and a request made while it is empty does
 * nothing. Mixer is separate state: Play appends a voice, and Mix advances every voice and removes
 * those that reached their end. Mixer takes no lock, so calls to Play and Mix on one mixer must
 * not overlap.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/AssetRegistry.h"
#include "engine/services/Files.h"

namespace engine {

namespace {
// A function-local static is built on first use, so an output can be installed even during static
// initialisation.
Audio::Output& AudioOut() {
  static Audio::Output out;
  return out;
}
Haptics::Output& HapticsOut() {
  static Haptics::Output out;
  return out;
}
}  // namespace

void Audio::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
  if (clip && AudioOut()) AudioOut()(std::move(clip), std::clamp(volume, 0.0f, 1.0f));
}
void Audio::SetOutput(Output output) { AudioOut() = std::move(output); }
bool Audio::hasOutput() { return static_cast<bool>(AudioOut()); }

void Haptics::Rumble(float strength, int milliseconds) {
  if (HapticsOut() && milliseconds > 0)
    HapticsOut()(std::clamp(strength, 0.0f, 1.0f), milliseconds);
}
void Haptics::SetOutput(Output output) { HapticsOut() = std::move(output); }
bool Haptics::hasOutput() { return static_cast<bool>(HapticsOut()); }

void Mixer::Play(std::shared_ptr<const AudioClip> clip, float volume) {
  // A rate of 0 would give a step of 0 in Mix, and the voice would never finish.
  if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return;
  // New voices go to the back, so the front one is the oldest.
  if (static_cast<int>(voices_.size()) >= kMaxVoices) voices_.erase(voices_.begin());
  voices_.push_back({std::move(clip), std::clamp(volume, 0.0f, 1.0f), 0.0});
}

void Mixer::Mix(std::int16_t* out, int frames) {
  // Summed in float so that loud voices can pass the 16-bit range until the final clamp. A
  // negative frame count gives an empty buffer.
  std::vector<float> sum(static_cast<size_t>(std::max(frames, 0)), 0.0f);
  for (Voice& v : voices_) {
    const auto& s = v.clip->samples;
    // Clip samples per output frame: a 22050 Hz clip on a 44100 Hz output steps by 0.5, so its
    // fourth frame reads position 1.5, halfway between samples 1 and 2.
    const double step = static_cast<double>(v.clip->sampleRate) / outputRate_;
    for (int i = 0; i < frames && v.position < static_cast<double>(s.size()); ++i) {
      // Linear between neighbouring samples, so a clip at another rate does not buzz.
      const size_t a = static_cast<size_t>(v.position);
      // The last sample has no successor, so it is blended with itself.
      const size_t b = std::min(a + 1, s.size() - 1);
      const float t = static_cast<float>(v.position - static_cast<double>(a));
      sum[static_cast<size_t>(i)] += (s[a] + (s[b] - s[a]) * t) * v.volume;
      v.position += step;
    }
  }
  for (int i = 0; i < frames; ++i)
    out[i] =
        static_cast<std::int16_t>(std::clamp(sum[static_cast<size_t>(i)], -32768.0f, 32767.0f));
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) {
                                 return v.position >= static_cast<double>(v.clip->samples.size());
                               }),
                voices_.end());
}

void RegisterAudioComponents() {
  AssetRegistry::RegisterLoader<AudioClip>(
      [](const std::string& path, FileError& error) -> std::shared_ptr<AudioClip> {
        std::vector<std::uint8_t> bytes;
        std::string why;
        if (!ReadFileBytes(path, &bytes, &why, 16u << 20)) {
          error.message = why;
          return nullptr;
        }
        auto clip = AudioClip::FromWav(bytes, &why);
        if (!clip) error.message = why;
        return clip;
      });
}

}  // namespace engine
