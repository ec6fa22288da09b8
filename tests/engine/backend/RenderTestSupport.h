#pragma once
// Offscreen GL for render tests: one EGL surfaceless context per test program. A machine where
// EGL can't start fails these tests with the reason; they never skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/EglOffscreenContext.h"
#include "engine/backend/Renderer.h"
#include "tests/engine/HeadlessWorld.h"

class OffscreenWorld : public HeadlessWorld {
 protected:
  static constexpr int kWidth = 160, kHeight = 120;

  static void SetUpTestSuite() {
    std::string error;
    context_ = engine::EglOffscreenContext::Create(kWidth, kHeight, &error);
    if (context_) renderer_ = engine::Renderer::Create(&error);
    startError_ = error;
  }
  static void TearDownTestSuite() {
    renderer_.reset();
    context_.reset();
  }
  void SetUp() override {
    ASSERT_TRUE(context_ && renderer_) << "offscreen GL did not start: " << startError_;
    HeadlessWorld::SetUp();
    context_->MakeCurrent();
  }
  // Draws a frame and reads it back. With GLYPHROLL_RENDER_DUMP=<dir> the frame is also saved
  // as <dir>/<test name>.png, for looking at a failure.
  engine::FrameImage Draw() {
    renderer_->Render(*context_);
    engine::FrameImage img = context_->ReadPixels();
    if (const char* dir = std::getenv("GLYPHROLL_RENDER_DUMP")) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      img.WritePng(std::string(dir) + "/" + info->name() + ".png");
    }
    return img;
  }

  static inline std::unique_ptr<engine::EglOffscreenContext> context_;
  static inline std::unique_ptr<engine::Renderer> renderer_;
  static inline std::string startError_;
};
