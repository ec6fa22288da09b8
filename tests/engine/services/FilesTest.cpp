/*
 * Exercises atomic writing, bounded reading and moving files aside on real files in a temporary
 * directory. A write goes to a neighbouring ".tmp" file and is then renamed over the target, and
 * the two hooks let the tests stop it before the rename or observe it after success. Failures come
 * back as a false or empty result with a message in the error string.
 */
#include "engine/services/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/services/TempDataDir.h"

namespace fs = std::filesystem;
using glyphroll_test::ReadText;
using glyphroll_test::TempDataDir;

namespace {

class Files : public ::testing::Test {
 protected:
  void TearDown() override {
    // The tests install lambdas that capture their locals by reference, so a hook left in place
    // would refer to dead variables. TearDown also runs after a failed ASSERT.
    engine::SetBeforeRenameHookForTests(nullptr);
    engine::SetAfterWriteHook(nullptr);
  }
  TempDataDir tmp;
  // Must stay below tmp: members are initialised in declaration order and this one reads tmp.path.
  std::string file = tmp.path + "/record";
};

}  // namespace

TEST_F(Files, AtomicWriteReplacesWholeContentAndLeavesNoTemporary) {
  std::string error;
  ASSERT_TRUE(engine::WriteFileAtomically(file, std::string(5000, 'x'), &error)) << error;
  // The second content is much shorter than the first, 5 bytes against 5000, so any part of the
  // old content left in place would show up as trailing x's.
  ASSERT_TRUE(engine::WriteFileAtomically(file, std::string_view("short"), &error)) << error;
  EXPECT_EQ(ReadText(file), "short");
  EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST_F(Files, WriteInterruptedBeforeRenameKeepsTheOldFile) {
  std::string error;
  ASSERT_TRUE(engine::WriteFileAtomically(file, std::string_view("old"), &error));
  std::string seenTemp;
  // Returning false abandons the write between the finished temporary file and the rename, the
  // state a crash would leave behind. The path is recorded so that the left-over can be read.
  engine::SetBeforeRenameHookForTests([&](const std::string& temp) {
    seenTemp = temp;
    return false;
  });
  EXPECT_FALSE(engine::WriteFileAtomically(file, std::string_view("new"), &error));
  EXPECT_NE(error.find("interrupted"), std::string::npos) << error;
  EXPECT_EQ(ReadText(file), "old");
  EXPECT_EQ(ReadText(seenTemp), "new") << "the new content was complete on disk before the rename";

  // The next run writes over the left-over temporary file.
  engine::SetBeforeRenameHookForTests(nullptr);
  ASSERT_TRUE(engine::WriteFileAtomically(file, std::string_view("newer"), &error)) << error;
  EXPECT_EQ(ReadText(file), "newer");
}

TEST_F(Files, AfterWriteHookHearsOnlyWritesThatLanded) {
  std::vector<std::string> heard;
  engine::SetAfterWriteHook([&](const std::string& path) { heard.push_back(path); });
  std::string error;
  ASSERT_TRUE(engine::WriteFileAtomically(file, std::string_view("one"), &error)) << error;
  // The two failures stop at different stages: this one after the temporary file is written, the
  // next one because its directory does not exist. Neither may reach the hook.
  engine::SetBeforeRenameHookForTests([](const std::string&) { return false; });
  EXPECT_FALSE(engine::WriteFileAtomically(file, std::string_view("two"), &error));
  EXPECT_FALSE(
      engine::WriteFileAtomically(tmp.path + "/no/such/dir/x", std::string_view("3"), &error));
  EXPECT_EQ(heard, std::vector<std::string>{file});
}

TEST_F(Files, FailuresAreReportedNotSwallowed) {
  std::string error;
  EXPECT_FALSE(
      engine::WriteFileAtomically(tmp.path + "/missing/dir/file", std::string_view("x"), &error));
  // The message names the ".tmp" path, since that is the file whose opening failed.
  EXPECT_NE(error.find("missing/dir/file.tmp"), std::string::npos) << error;

  fs::create_directory(tmp.path + "/adir");
  error.clear();
  // Here the temporary file can be written and only the rename fails, because a file cannot
  // replace a directory. That leaves something to clean up, unlike the case above.
  EXPECT_FALSE(engine::WriteFileAtomically(tmp.path + "/adir", std::string_view("x"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(tmp.path + "/adir"));
  EXPECT_FALSE(fs::exists(tmp.path + "/adir.tmp")) << "the temporary file is cleaned up";

  std::vector<std::uint8_t> bytes;
  EXPECT_FALSE(engine::ReadFileBytes(tmp.path + "/nothing", &bytes, &error));
  // On Linux a directory can be opened for reading and fail only at the first read, so a
  // successful open does not prove that there is a file.
  EXPECT_FALSE(engine::ReadFileBytes(tmp.path + "/adir", &bytes, &error));
  ASSERT_TRUE(engine::WriteFileAtomically(file, std::string(100, 'y'), &error));
  // The last argument is an inclusive limit: 100 bytes are refused at 99 and accepted at 100.
  EXPECT_FALSE(engine::ReadFileBytes(file, &bytes, &error, 99));
  EXPECT_NE(error.find("too large"), std::string::npos);
  EXPECT_TRUE(engine::ReadFileBytes(file, &bytes, &error, 100));
  EXPECT_EQ(bytes.size(), 100u);
}

TEST_F(Files, MoveAsideNeverOverwritesAnEarlierCopy) {
  std::string error;
  for (const char* content : {"first", "second", "third"}) {
    ASSERT_TRUE(engine::WriteFileAtomically(file, std::string_view(content), &error));
    // The result is the new path, or empty on failure. The plain suffix is used first, then ".2"
    // and ".3", so the oldest copy keeps the shortest name.
    EXPECT_FALSE(engine::MoveFileAside(file, ".bad", &error).empty()) << error;
  }
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(ReadText(file + ".bad"), "first");
  EXPECT_EQ(ReadText(file + ".bad.2"), "second");
  EXPECT_EQ(ReadText(file + ".bad.3"), "third");
  EXPECT_TRUE(engine::MoveFileAside(file, ".bad", &error).empty()) << "nothing left to move";
  EXPECT_FALSE(error.empty());
}
