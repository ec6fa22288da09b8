// The window context on SDL's offscreen video driver (no display needed).
#include <epoxy/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/SdlAudio.h"
#include "engine/backend/SdlHaptics.h"
#include "engine/backend/SdlWindowContext.h"
#include "engine/gpu/ComputeBuffer.h"
#include "engine/gpu/ComputeDevice.h"
#include "engine/gpu/ComputeShader.h"
#include "engine/gpu/detail/GlCompute.h"

// The GL driver that SDL's offscreen video driver loads keeps one allocation past exit, reported
// from a module already unloaded, so no suppression can name it; leak reports are off for this
// program only.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

TEST(SdlWindowContext, OpensAWindowWithAGLContextThatDrawsAndReadsBack) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  auto window = engine::SdlWindowContext::Create({"test", 64, 48, false, true, false, 0}, &error);
  ASSERT_TRUE(window) << error;
  EXPECT_EQ(window->width(), 64);
  EXPECT_EQ(engine::Input::screenSize().x, 64.0f);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  engine::FrameImage img = window->ReadPixels();
  EXPECT_GT(img.At(10, 10).r, 0.99f);
  EXPECT_TRUE(window->PumpEvents());
  window->Present();
}

// Compute programs run in the window's own context (asked for as 4.3 core) rather than in one of
// their own.
TEST(SdlWindowContext, ComputeProgramsRunInTheWindowsContext) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  auto window = engine::SdlWindowContext::Create({"test", 64, 48, false, true, false, 0}, &error);
  ASSERT_TRUE(window) << error;
  const uintptr_t context = engine::glcompute::CurrentContextKey();
  ASSERT_NE(context, 0u);
  ASSERT_TRUE(engine::ComputeDevice::supportsComputeShaders(&error)) << error;
  engine::ComputeShader program(R"(#version 430
layout(local_size_x = 4) in;
layout(std430) buffer Values { float values[]; };
void main() { values[gl_GlobalInvocationID.x] += 1.0; }
)");
  std::vector<float> data{1, 2, 3, 4};
  engine::ComputeBuffer buffer(4, 4);
  buffer.SetData(data);
  program.SetBuffer(0, "Values", buffer);
  ASSERT_TRUE(program.Dispatch(0, 1, 1, 1, &error)) << error;
  ASSERT_TRUE(buffer.GetData(data));
  EXPECT_EQ(data, (std::vector<float>{2, 3, 4, 5}));
  EXPECT_EQ(engine::glcompute::CurrentContextKey(), context)
      << "the window's context stays current";
}

// Sets an environment variable for one scope, restoring the old value (or its absence).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(SdlWindowContext, AFallbackToAnInvisibleDriverIsReportedUnlessAskedFor) {
  ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
  {
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    std::string why = engine::SdlWindowContext::WhyNoDisplay();
    EXPECT_FALSE(why.empty()) << "no display, yet SDL's fallback counts as one";
  }
  ScopedEnv asked("SDL_VIDEODRIVER", "offscreen");
  EXPECT_EQ(engine::SdlWindowContext::WhyNoDisplay(), "");
}

TEST(SdlWindowContext, PresentPacesFramesWhenTheSwapDoesNotWait) {
  // The offscreen driver accepts a swap interval and never waits on it: the pacing must.
  ScopedEnv asked("SDL_VIDEODRIVER", "offscreen");
  for (bool vsync : {false, true}) {
    std::string error;
    auto window =
        engine::SdlWindowContext::Create({"test", 64, 48, false, true, vsync, 50.0f}, &error);
    ASSERT_TRUE(window) << error;
    window->Present();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) window->Present();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took.count(), 5 / 50.0 - 0.01)
        << "vsync " << vsync << ": 5 frames at most 50 a second";
  }
}

TEST(SdlWindowContext, AFrameLastsAtLeastTheCpuTimeItTook) {
  // A software renderer draws on many threads; paced by CPU time the game stays within one core.
  ScopedEnv asked("SDL_VIDEODRIVER", "offscreen");
  std::string error;
  auto window =
      engine::SdlWindowContext::Create({"test", 64, 48, false, true, false, 1000.0f}, &error);
  ASSERT_TRUE(window) << error;
  auto cpu = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  auto spin = [] {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(15);
    while (std::chrono::steady_clock::now() < until) {
    }
  };
  window->Present();
  const double cpuStart = cpu();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 4; ++i) {
    std::thread a(spin), b(spin), c(spin);  // three cores busy for 15 ms
    a.join();
    b.join();
    c.join();
    window->Present();
  }
  std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  EXPECT_GE(wall.count(), (cpu() - cpuStart) * 0.95) << "more than one core on average";
}

// A machine without sound or rumble (most desktops have no rumble) must still give the window its
// input: giving up on those devices once quit SDL's event subsystem under the window.
TEST(SdlWindowContext, InputStillArrivesAfterTheSoundAndRumbleDevicesAreMissing) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  auto window = engine::SdlWindowContext::Create({"test", 64, 48, false, true, false, 0}, &error);
  ASSERT_TRUE(window) << error;
  {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", "/nonexistent-folder/sound.raw");
    EXPECT_FALSE(engine::SdlAudio::Open(&error));
  }
  auto haptics = engine::SdlHaptics::Open(&error);  // none on a test machine; either way is fine
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.state = SDL_PRESSED;
  press.button.x = 10;
  press.button.y = 10;
  ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
  engine::Input::BeginFrame();
  window->PumpEvents();
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
}

}  // namespace
