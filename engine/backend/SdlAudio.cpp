#include "engine/backend/SdlAudio.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("no audio");
  std::unique_ptr<SdlAudio> audio(new SdlAudio());
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms: a hit sounds with the hit
  want.callback = &SdlAudio::Callback;
  want.userdata = audio.get();
  audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  // The subsystem stays initialised on failure: quitting a subsystem also lets go of SDL's
  // event subsystem, which the window shares, and a window left without it gets no input.
  if (audio->device_ == 0) return fail("cannot open an audio device");
  audio->rate_ = have.freq;
  audio->mixer_ = std::make_unique<Mixer>(have.freq);
  SdlAudio* self = audio.get();
  Audio::SetOutput([self](std::shared_ptr<const AudioClip> clip, float volume) {
    // The mixer is read on SDL's audio thread.
    SDL_LockAudioDevice(self->device_);
    self->mixer_->Play(std::move(clip), volume);
    SDL_UnlockAudioDevice(self->device_);
  });
  SDL_PauseAudioDevice(audio->device_, 0);
  return audio;
}

SdlAudio::~SdlAudio() {
  Audio::SetOutput(nullptr);
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* self, unsigned char* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  audio->mixer_->Mix(reinterpret_cast<std::int16_t*>(stream), bytes / 2);
}

}  // namespace engine
