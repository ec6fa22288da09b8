#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "tests/engine/services/TempDataDir.h"

using engine::Log;
using engine::LogLevel;
using glyphroll_test::ReadText;
using glyphroll_test::TempDataDir;

TEST(Log, LinesGoToTheFileInTheDataDirectoryWithTheirLevel) {
  TempDataDir tmp;
  Log::Info("first line");
  Log::Warning("second line");
  Log::Error("third line");
  std::string text = ReadText(tmp.path + "/glyphroll.log");
  EXPECT_NE(text.find("[info] first line\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[warning] second line\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[error] third line\n"), std::string::npos) << text;

  TempDataDir other;  // the file moves with the data directory
  Log::Info("elsewhere");
  EXPECT_EQ(ReadText(tmp.path + "/glyphroll.log").find("elsewhere"), std::string::npos);
  EXPECT_NE(ReadText(other.path + "/glyphroll.log").find("elsewhere"), std::string::npos);
}

TEST(Log, StderrCanBeSilenced) {
  TempDataDir tmp;  // silences stderr
  ::testing::internal::CaptureStderr();
  Log::Warning("quiet");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  Log::SetStderrEnabled(true);
  ::testing::internal::CaptureStderr();
  Log::Warning("loud");
  Log::SetStderrEnabled(false);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[warning] loud\n");
}

TEST(Log, DebugLogIsRoutedHereOnceInstalled) {
  TempDataDir tmp;
  glyphroll_test::LogCapture capture;
  Log::InstallAsDebugSink();
  engine::Debug::LogWarning("from the game");
  engine::Debug::SetSink(nullptr);
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_EQ(capture.lines[0].level, LogLevel::Warning);
  EXPECT_EQ(capture.lines[0].message, "from the game");
  EXPECT_NE(ReadText(tmp.path + "/glyphroll.log").find("[warning] from the game"),
            std::string::npos);
}
