// The sound output on SDL's audio: through the "disk" driver (which writes what it plays to a
// file) a clip played reaches the device; with no usable driver the game stays silent.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/backend/SdlAudio.h"

namespace {

TEST(SdlAudio, APlayedClipReachesTheDevice) {
  // The process id in the name keeps two test runs at the same time from writing to one file.
  const std::string file =
      (std::filesystem::temp_directory_path() / ("glyphroll-audio-" + std::to_string(::getpid())))
          .string();
  // These must be in the environment before Open, because SDL reads them while it starts the
  // driver and opens the device.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  {
    std::string error;
    auto audio = engine::SdlAudio::Open(&error);
    ASSERT_TRUE(audio) << error;
    EXPECT_TRUE(engine::Audio::hasOutput());
    auto clip = std::make_shared<engine::AudioClip>();
    clip->sampleRate = audio->sampleRate();
    // A tenth of a second at the device's own rate, so at 48000 Hz it is 4800 samples, each 12000.
    clip->samples.assign(static_cast<size_t>(audio->sampleRate() / 10), 12000);
    engine::Audio::PlayOneShot(clip, 1.0f);
    // Playback runs on beside the test, so it waits four times the clip's length before the scope
    // closes the device.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  EXPECT_FALSE(engine::Audio::hasOutput()) << "a closed device is no output";
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  int loud = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // Samples are read low byte first: 12000 is 0x2EE0, stored as E0 2E. Without the unsigned
    // casts a byte such as E0 would sign-extend and overwrite the high byte in the OR.
    auto s = static_cast<std::int16_t>((static_cast<unsigned char>(bytes[i + 1]) << 8) |
                                       static_cast<unsigned char>(bytes[i]));
    loud += s == 12000 ? 1 : 0;
  }
  // A lower bound rather than an exact count, since the silence around the clip is written too.
  EXPECT_GT(loud, 1000) << "the clip's samples were not written by the device";
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
}

TEST(SdlAudio, WithoutADeviceOpenSaysWhyAndNothingPlays) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string error;
  auto audio = engine::SdlAudio::Open(&error);
  EXPECT_FALSE(audio);
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(engine::Audio::hasOutput());
  engine::Audio::PlayOneShot(std::make_shared<engine::AudioClip>(), 1.0f);  // silently dropped
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
