/*
 * Follows log lines to their three destinations: the file in the data directory, stderr and a
 * custom sink. Creating a TempDataDir installs the file log, silences stderr and sets the
 * directory, so the first two tests start from that state. The last one removes the sink to reach
 * the logger's own output and puts it back afterwards.
 */
#include "engine/services/LogFile.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/services/TempDataDir.h"

using engine::Log;
using engine::LogFile;
using engine::LogLevel;
using glyphroll_test::ReadText;
using glyphroll_test::TempDataDir;

TEST(Log, LinesGoToTheFileInTheDataDirectoryWithTheirLevelAndSubsystem) {
  TempDataDir tmp;
  Log::Info("save", "first line");
  Log::Warning("scene", "second line");
  Log::Error("glyphroll", "third line");
  std::string text = ReadText(tmp.path + "/glyphroll.log");
  EXPECT_NE(text.find("[info] save: first line\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[warning] scene: second line\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[error] glyphroll: third line\n"), std::string::npos) << text;

  // Nothing is reinstalled by hand here; changing the data path is enough, and the first file must
  // not receive the new line.
  TempDataDir other;  // the file moves with the data directory
  Log::Info("save", "elsewhere");
  EXPECT_EQ(ReadText(tmp.path + "/glyphroll.log").find("elsewhere"), std::string::npos);
  EXPECT_NE(ReadText(other.path + "/glyphroll.log").find("elsewhere"), std::string::npos);
}

TEST(Log, StderrCanBeSilenced) {
  TempDataDir tmp;  // silences stderr
  ::testing::internal::CaptureStderr();
  Log::Warning("ui", "quiet");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  LogFile::SetStderrEnabled(true);
  ::testing::internal::CaptureStderr();
  Log::Warning("ui", "loud");
  // The switch is global to the process, so it is turned off again before the result is checked.
  LogFile::SetStderrEnabled(false);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[warning] ui: loud\n");
}

TEST(Log, WithoutTheLogFileLinesGoToStderrAndToAnySink) {
  // SetSink hands back the sink it replaces, which is needed to restore it. With a null sink the
  // logger writes to stderr itself.
  Log::Sink previous = Log::SetSink(nullptr);
  ::testing::internal::CaptureStderr();
  Log::Error("spline", "on its own");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[error] spline: on its own\n");
  std::vector<std::string> lines;
  Log::SetSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
  // An empty subsystem drops the "name: " prefix as well. The level reaches the sink as a separate
  // argument, so the line is the bare message.
  Log::Info("", "no subsystem");
  // Has to happen before the test ends, because the lambda refers to the local lines.
  Log::SetSink(previous);
  EXPECT_EQ(lines, (std::vector<std::string>{"no subsystem"}));
}
