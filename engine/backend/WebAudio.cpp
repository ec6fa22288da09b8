#include "engine/backend/WebAudio.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdint>
#include <vector>

#include "engine/audio/Audio.h"

namespace {

struct AudioState {
  std::unique_ptr<engine::Mixer> mixer;  // from the first gesture on
  std::vector<std::int16_t> buffer;
  int rate = 0;
  int played = 0;
};

AudioState& State() {
  static AudioState* s = new AudioState;  // the page's audio callbacks may outlive any owner
  return *s;
}

// On the first touch, click or key: an AudioContext whose one mono channel pulls the mixer's
// samples (the callback runs on the main thread, like the game, so nothing needs a lock).
EM_JS(void, StartOnFirstGesture, (), {
  var events = [ "touchend", "mousedown", "keydown" ];
  var start = function() {
    events.forEach(function(type) { window.removeEventListener(type, start, true); });
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || Module.glyphrollAudio) return;
    var context = new Context();
    var node = context.createScriptProcessor(1024, 0, 1);
    node.onaudioprocess = function(e) {
      var out = e.outputBuffer.getChannelData(0);
      var p = _glyphroll_audio_mix(out.length) >> 1;
      for (var i = 0; i < out.length; ++i) out[i] = HEAP16[p + i] / 32768;
    };
    node.connect(context.destination);
    Module.glyphrollAudio = {context : context, node : node};
    _glyphroll_audio_started(context.sampleRate);
  };
  events.forEach(function(type) { window.addEventListener(type, start, true); });
});

EM_JS(void, StopAudio, (), {
  var a = Module.glyphrollAudio;
  if (!a) return;
  a.node.disconnect();
  a.context.close();
  Module.glyphrollAudio = null;
});

EM_JS(void, Vibrate, (int milliseconds), {
  if (navigator.vibrate) navigator.vibrate(milliseconds);
});

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void glyphroll_audio_started(int rate) {
  State().rate = rate;
  State().mixer = std::make_unique<engine::Mixer>(rate);
}

// `frames` mono samples of the mix; the page reads them from the returned address.
EMSCRIPTEN_KEEPALIVE std::int16_t* glyphroll_audio_mix(int frames) {
  AudioState& s = State();
  s.buffer.assign(static_cast<size_t>(frames > 0 ? frames : 0), 0);
  if (s.mixer && frames > 0) s.mixer->Mix(s.buffer.data(), frames);
  return s.buffer.data();
}
}

namespace engine {

std::unique_ptr<WebAudio> WebAudio::Open() {
  std::unique_ptr<WebAudio> audio(new WebAudio());
  Audio::SetOutput([](std::shared_ptr<const AudioClip> clip, float volume) {
    if (!State().mixer || !clip) return;
    State().mixer->Play(std::move(clip), volume);
    ++State().played;
  });
  Haptics::SetOutput([](float strength, int milliseconds) {
    if (strength > 0 && milliseconds > 0) Vibrate(milliseconds);
  });
  StartOnFirstGesture();
  return audio;
}

WebAudio::~WebAudio() {
  Audio::SetOutput(nullptr);
  Haptics::SetOutput(nullptr);
  StopAudio();
  State().mixer.reset();
  State().rate = 0;
}

int WebAudio::sampleRate() { return State().rate; }
int WebAudio::soundsPlayed() { return State().played; }

}  // namespace engine
