/*
 * Writes progression events into a temporary data directory and reads the resulting file and log
 * lines back. The fixture's TempDataDir member redirects the data path before each test body runs
 * and is destroyed only after TearDown, so both services shut down while their directory still
 * exists. A LogCapture hears only what is logged during its own lifetime, so the place where a
 * test creates it decides which lines count.
 */
#include "engine/services/Analytics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "engine/services/SocialSdk.h"
#include "tests/engine/services/TempDataDir.h"

using engine::Analytics;
using engine::ProgressionStatus;
using glyphroll_test::TempDataDir;

namespace {

class AnalyticsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Analytics::Shutdown();
    engine::SocialSdk::Shutdown();
  }
  TempDataDir tmp;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST_F(AnalyticsTest, EachProgressionEventIsOneJsonLineAndALogLine) {
  glyphroll_test::LogCapture log;
  Analytics::Initialize();
  ASSERT_TRUE(Analytics::NewProgressionEvent(ProgressionStatus::Start, "Level 0"));
  ASSERT_TRUE(Analytics::NewProgressionEvent(ProgressionStatus::Fail, "Level 0"));
  ASSERT_TRUE(Analytics::NewProgressionEvent(ProgressionStatus::Complete, "Level \"1\""));

  auto lines = Lines(glyphroll_test::ReadText(tmp.path + "/analytics.jsonl"));
  ASSERT_EQ(lines.size(), 3u);
  // regex_match has to cover the whole line, so this also fixes the key order and the absence of
  // spaces. The time must be UTC with exactly three decimals, as in 05.040Z.
  const std::regex shape(
      R"(\{"event":"progression","status":"start","name":"Level 0","time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z"\})");
  EXPECT_TRUE(std::regex_match(lines[0], shape)) << lines[0];
  EXPECT_EQ(nlohmann::json::parse(lines[1])["status"], "fail");
  EXPECT_EQ(nlohmann::json::parse(lines[2])["status"], "complete");
  EXPECT_EQ(nlohmann::json::parse(lines[2])["name"], "Level \"1\"") << "names are escaped";
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, lines[0]));
}

TEST_F(AnalyticsTest, EventBeforeInitializeIsDroppedWithAWarning) {
  glyphroll_test::LogCapture log;
  EXPECT_FALSE(Analytics::NewProgressionEvent(ProgressionStatus::Start, "Level 3"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Level 3"));
  // ReadText returns an empty string for a missing file as well as for an empty one, so this holds
  // whether or not the file was created.
  EXPECT_EQ(glyphroll_test::ReadText(tmp.path + "/analytics.jsonl"), "");
}

TEST_F(AnalyticsTest, UnwritableFileIsReported) {
  Analytics::Initialize();
  // Opening a directory for writing fails whatever rights the user has, so the error does not
  // depend on file permissions.
  std::filesystem::create_directory(Analytics::filePath());  // a directory where the file goes
  glyphroll_test::LogCapture log;
  EXPECT_FALSE(Analytics::NewProgressionEvent(ProgressionStatus::Start, "Level 0"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "analytics.jsonl"));
}

TEST_F(AnalyticsTest, SocialSdkInitialisesOnce) {
  glyphroll_test::LogCapture log;
  EXPECT_FALSE(engine::SocialSdk::IsInitialized());
  engine::SocialSdk::Init();
  engine::SocialSdk::Init();
  EXPECT_TRUE(engine::SocialSdk::IsInitialized());
  // Counts lines of every level, so the second Init must log nothing at all.
  EXPECT_EQ(log.lines.size(), 1u);
}
