// Sound clips from WAV files, the software mixer, and the sound and vibration outputs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

using namespace engine;

namespace {

// Assembles WAV files byte by byte in memory, so each test can bend one header field and see how
// the reader answers. Clips read from those bytes, or filled directly, are then compared sample by
// sample, mixed into small buffers, or sent to recording callbacks. A stereo file takes its
// samples interleaved, left then right, and the sizes in the header follow from the data. The
// sound and vibration outputs are shared by the whole program, so the test that sets them also
// clears them.
std::vector<std::uint8_t> Wav(int channels, int bits, int rate, std::vector<int> samples,
                              int format = 1) {
  // Appends the low n bytes, lowest first: 1000 in two bytes is E8 03. Negative samples arrive as
  // two's complement, so -1000 becomes 18 FC.
  auto put = [](std::vector<std::uint8_t>& o, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) o.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  std::vector<std::uint8_t> data;
  for (int s : samples) put(data, static_cast<std::uint32_t>(s), bits / 8);
  std::vector<std::uint8_t> o = {'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36, plus the samples.
  put(o, static_cast<std::uint32_t>(36 + data.size()), 4);
  for (char c : std::string("WAVEfmt ")) o.push_back(static_cast<std::uint8_t>(c));
  put(o, 16, 4);
  put(o, static_cast<std::uint32_t>(format), 2);
  put(o, static_cast<std::uint32_t>(channels), 2);
  put(o, static_cast<std::uint32_t>(rate), 4);
  put(o, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
  put(o, static_cast<std::uint32_t>(channels * bits / 8), 2);
  put(o, static_cast<std::uint32_t>(bits), 2);
  for (char c : std::string("data")) o.push_back(static_cast<std::uint8_t>(c));
  put(o, static_cast<std::uint32_t>(data.size()), 4);
  o.insert(o.end(), data.begin(), data.end());
  return o;
}

// Fills the fields directly, without the WAV reader. The default rate equals the mixer's in the
// test below, so one sample then gives one output frame.
std::shared_ptr<AudioClip> Clip(std::vector<std::int16_t> samples, int rate = 44100) {
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = rate;
  c->samples = std::move(samples);
  return c;
}

TEST(AudioClipTest, WavFilesReadAsMonoSixteenBitSamples) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int rate;
    std::vector<std::int16_t> samples;
  };
  // Stereo pairs are averaged: 1000 and 3000 give 2000. An 8-bit value v becomes (v - 128) * 256,
  // so 255 gives 32512 and 0 gives -32768.
  const Case cases[] = {
      {"16-bit mono", Wav(1, 16, 22050, {0, 1000, -1000, 32767}), 22050, {0, 1000, -1000, 32767}},
      {"16-bit stereo mixes down", Wav(2, 16, 44100, {1000, 3000, -2000, 0}), 44100, {2000, -1000}},
      {"8-bit is unsigned around 128",
       Wav(1, 8, 8000, {128, 255, 0}),
       8000,
       {0, 127 * 256, -32768}},
      {"written by ToWav",
       Clip({5, -7, 32767, -32768}, 11025)->ToWav(),
       11025,
       {5, -7, 32767, -32768}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto clip = AudioClip::FromWav(c.bytes, &error);
    ASSERT_TRUE(clip) << c.what << ": " << error;
    EXPECT_EQ(clip->sampleRate, c.rate) << c.what;
    EXPECT_EQ(clip->samples, c.samples) << c.what;
  }
}

TEST(AudioClipTest, AnythingElseIsRefusedWithTheReason) {
  auto truncated = Wav(1, 16, 22050, {1, 2, 3});
  truncated.resize(truncated.size() - 2);  // the data chunk claims more than is there
  auto noData = Wav(1, 16, 22050, {});
  // Cuts right after the format chunk: 12 bytes of RIFF header and 24 of format, with no data
  // header left.
  noData.resize(36);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", {}, "not a RIFF WAVE file"},
      {"text",
       {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'},
       "not a RIFF WAVE file"},
      {"truncated", truncated, "runs past the end"},
      {"no data chunk", noData, "no data chunk"},
      {"floating point", Wav(1, 16, 22050, {0}, 3), "only PCM"},
      {"24-bit", Wav(1, 24, 22050, {0}), "24-bit"},
      {"six channels", Wav(6, 16, 22050, {0, 0, 0, 0, 0, 0}), "6 channels"},
      {"rate 0", Wav(1, 16, 0, {0}), "sample rate 0"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AudioClip::FromWav(c.bytes, &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

TEST(MixerTest, VoicesSumScaleClampResampleAndEnd) {
  Mixer mixer(44100);
  mixer.Play(Clip({1000, 1000, 1000, 1000}), 1.0f);
  // Adds 500 * 0.5 = 250 to the first two frames only, hence 1250, 1250, then 1000. The last two
  // frames must be written as silence, since the buffer starts uninitialised.
  mixer.Play(Clip({500, 500}), 0.5f);
  std::int16_t out[6];
  mixer.Mix(out, 6);
  const std::int16_t want[] = {1250, 1250, 1000, 1000, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], want[i]) << i;
  EXPECT_EQ(mixer.voiceCount(), 0) << "finished voices go";

  // Loud voices clamp instead of wrapping round.
  mixer.Play(Clip({30000}), 1.0f);
  // The sum is 60000; wrapped to 16 bits it would come out as -5536.
  mixer.Play(Clip({30000}), 1.0f);
  mixer.Mix(out, 1);
  EXPECT_EQ(out[0], 32767);

  // A clip at half the output rate lasts twice the frames, halfway values between its samples.
  mixer.Play(Clip({0, 1000, 2000}, 22050), 1.0f);
  // Each output frame advances half a sample, so frame 1 reads position 0.5, giving 500. Frame 5
  // reads 2.5, past the last sample, and holds 2000.
  std::int16_t slow[6];
  mixer.Mix(slow, 6);
  const std::int16_t wantSlow[] = {0, 500, 1000, 1500, 2000, 2000};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(slow[i], wantSlow[i]) << i;

  for (int i = 0; i < Mixer::kMaxVoices + 5; ++i) mixer.Play(Clip({1, 1}), 1.0f);
  EXPECT_EQ(mixer.voiceCount(), Mixer::kMaxVoices);
  mixer.Play(nullptr, 1.0f);
  mixer.Play(Clip({}), 1.0f);
  EXPECT_EQ(mixer.voiceCount(), Mixer::kMaxVoices) << "nothing to play adds no voice";
}

TEST(AudioOutputTest, SoundsAndRumblesGoToTheOutputAndAreDroppedWithoutOne) {
  std::vector<float> volumes;
  std::vector<int> rumbles;
  Audio::PlayOneShot(Clip({1}), 1.0f);  // no output: nothing happens
  Haptics::Rumble(1.0f, 100);
  // The callbacks write to this test's local vectors, so they must be removed before the test
  // returns.
  Audio::SetOutput([&](std::shared_ptr<const AudioClip>, float v) { volumes.push_back(v); });
  Haptics::SetOutput([&](float, int ms) { rumbles.push_back(ms); });
  Audio::PlayOneShot(Clip({1}), 0.5f);
  // Volume is limited to 1 before it reaches the output, so 3.0 is recorded as 1.0.
  Audio::PlayOneShot(Clip({1}), 3.0f);
  Audio::PlayOneShot(nullptr, 1.0f);
  Haptics::Rumble(0.5f, 40);
  // A rumble of no length is dropped, as is the null clip above; neither leaves an entry in the
  // recorded lists.
  Haptics::Rumble(0.5f, 0);
  Audio::SetOutput(nullptr);
  Haptics::SetOutput(nullptr);
  Audio::PlayOneShot(Clip({1}), 1.0f);
  EXPECT_EQ(volumes, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(rumbles, std::vector<int>{40});
  EXPECT_FALSE(Audio::hasOutput());
}

}  // namespace
