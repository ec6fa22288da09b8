// The window context on SDL's offscreen video driver (no display needed).
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/SdlWindowContext.h"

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

}  // namespace
