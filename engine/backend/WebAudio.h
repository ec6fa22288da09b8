#pragma once
// Sound and vibration in the browser (browser build only): the game's one-shot sounds mixed by
// engine::Mixer into a Web Audio output, and rumbles as the Vibration API's buzzes (phones that
// have one; the API has no strength). Browsers allow sound only after the player touches,
// clicks or types, so the audio starts at the first of those; sounds asked for before are
// dropped. Installs both outputs while it lives.
// Depends on: engine/audio (Audio, Haptics, Mixer), the page's Web Audio.
#include <memory>

namespace engine {

class WebAudio {
 public:
  static std::unique_ptr<WebAudio> Open();
  ~WebAudio();
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  // The output's sample rate once the audio has started, else 0.
  static int sampleRate();
  // Sounds handed to the mixer so far.
  static int soundsPlayed();

 private:
  WebAudio() = default;
};

}  // namespace engine
