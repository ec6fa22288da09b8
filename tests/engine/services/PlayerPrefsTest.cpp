/*
 * Tests a typed key-value store that lives in memory and reaches its JSON file only through Save
 * or the quit hook. Reload discards the memory and reads the file again, so a Save followed by a
 * Reload proves what was really written, while a Reload alone shows what is lost. The store is
 * static and follows the data directory, which each test replaces with a fresh one.
 */
#include "engine/services/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/core/Runtime.h"
#include "tests/engine/services/TempDataDir.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using glyphroll_test::TempDataDir;

namespace {

class Prefs : public ::testing::Test {
 protected:
  // The tmp member already exists when SetUp runs, so this reads from the new directory and drops
  // values held from an earlier test in the same process.
  void SetUp() override { PlayerPrefs::Reload(); }
  TempDataDir tmp;
};

}  // namespace

TEST_F(Prefs, ValuesSurviveSaveAndReload) {
  // The smallest int is written as a subtraction because 2147483648 does not fit in an int, so
  // negating that literal would give a wider type.
  PlayerPrefs::SetInt("int", -2147483647 - 1);
  PlayerPrefs::SetFloat("float", 0.1f);
  // JSON numbers cannot express infinity or NaN, so these two check that the file format carries
  // them in some other way.
  PlayerPrefs::SetFloat("inf", -std::numeric_limits<float>::infinity());
  PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  PlayerPrefs::SetString("string", "Zauberer \"quoted\"\n\xce\xa3");
  PlayerPrefs::SetString("", "empty key");
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_FALSE(fs::exists(PlayerPrefs::filePath() + ".tmp"));

  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("int"), -2147483647 - 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("float"), 0.1f) << "floats come back bit for bit";
  EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -std::numeric_limits<float>::infinity());
  // NaN compares unequal even to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
  EXPECT_EQ(PlayerPrefs::GetString("string"), "Zauberer \"quoted\"\n\xce\xa3");
  EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
}

TEST_F(Prefs, KeyHoldsOneTypeAndMissingOrOtherTypeGivesTheDefault) {
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  EXPECT_EQ(PlayerPrefs::GetInt("k", 7), 7);
  PlayerPrefs::SetInt("k", 3);
  // Types are not converted: the stored int 3 is not returned as 3.0, the default 1.5 is.
  EXPECT_EQ(PlayerPrefs::GetFloat("k", 1.5f), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
  // Setting another type replaces the entry, so the int is gone and the next GetInt falls back to
  // 9.
  PlayerPrefs::SetString("k", "now text");
  EXPECT_EQ(PlayerPrefs::GetInt("k", 9), 9);
  EXPECT_EQ(PlayerPrefs::GetString("k"), "now text");
  PlayerPrefs::DeleteKey("k");
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
}

TEST_F(Prefs, UnsavedChangesAreLostAndDeleteAllIsKeptOnceSaved) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("c", 3);
  PlayerPrefs::Reload();
  EXPECT_TRUE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));

  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  ASSERT_TRUE(PlayerPrefs::Save());
  // Without this the checks would only see the cleared memory; reading the file again proves that
  // the deletion was saved.
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(Prefs, QuitHookSavesPendingChanges) {
  PlayerPrefs::SetInt("level", 4);
  engine::Runtime::Instance().Quit();
  // Would throw away the 4 if quitting had not written it to the file.
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
}

TEST_F(Prefs, StoreFollowsTheDataDirectory) {
  PlayerPrefs::SetInt("where", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  TempDataDir other;  // switches the data directory
  // No Reload is called: the store has to notice the changed directory by itself.
  EXPECT_FALSE(PlayerPrefs::HasKey("where"));
  EXPECT_EQ(PlayerPrefs::filePath(), other.path + "/prefs.json");
}

TEST_F(Prefs, UnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
  // Each text fails at a different point: empty, not JSON, an array where an object belongs, a
  // fraction as int, an int above 2147483647, text as float, and two types under one key.
  const std::string bad[] = {
      "",
      "{not json",
      R"({"entries": []})",
      R"({"entries": {"k": {"int": 1.5}}})",
      R"({"entries": {"k": {"int": 99999999999}}})",
      R"({"entries": {"k": {"float": "pi"}}})",
      R"({"entries": {"k": {"int": 1, "string": "x"}}})",
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    // Removes the previous round's ".unreadable" copy and saved store, so the checks below can
    // only see files of this round.
    fs::remove_all(tmp.path);
    fs::create_directories(tmp.path);
    glyphroll_test::WriteBytes(PlayerPrefs::filePath(), {text.begin(), text.end()});
    glyphroll_test::LogCapture log;
    PlayerPrefs::Reload();
    // Several of the texts do name "k", but a file with one bad entry is rejected as a whole.
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, PlayerPrefs::filePath()));
    EXPECT_EQ(glyphroll_test::ReadText(PlayerPrefs::filePath() + ".unreadable"), text);
    // Moving the file aside must leave a store that can be written again under the original name.
    PlayerPrefs::SetInt("k", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 2);
  }
}
