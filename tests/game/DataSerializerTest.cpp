/*
 * Exercises saving and loading of the player record against real files in a temporary directory. A
 * save must either put a complete record in data.bin or leave the previous one as it was, and a
 * load must return a whole record or nothing, moving aside whatever it cannot read. The tests
 * share one serializer through Instance(), while the fixture's TempDataDir gives each of them its
 * own files. They plant bytes or stop a save halfway, then compare the returned value, the files
 * on disk and the captured log.
 */
#include "game/spine/DataSerializer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/NrbfWriter.h"
#include "engine/services/Files.h"
#include "engine/services/PlayerPrefs.h"
#include "tests/engine/services/TempDataDir.h"

namespace fs = std::filesystem;
using glyphroll_test::LogCapture;
using glyphroll_test::ReadBytes;
using glyphroll_test::TempDataDir;
using glyphroll_test::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

namespace {

class SaveFile : public ::testing::Test {
 protected:
  // tmp is built with the fixture, before SetUp, so the preferences are reloaded with the
  // temporary directory already in place.
  void SetUp() override { engine::PlayerPrefs::Reload(); }
  // The hook is global and would outlive a test that a failed ASSERT ends early, making the saves
  // of later tests fail too.
  void TearDown() override { engine::SetBeforeRenameHookForTests(nullptr); }

  DataSerializer& serializer() { return DataSerializer::Instance(); }
  // Puts raw bytes where the game's save file goes.
  void PlantFile(const Bytes& bytes) {
    // A test may plant a file before any save, or just after removing the directory, so it is
    // created here.
    fs::create_directories(serializer().saveDirectory());
    WriteBytes(path(), bytes);
  }
  std::string path() { return serializer().FilePath("data"); }

  TempDataDir tmp;
  // Differs from the default record, so a load that handed out defaults could not pass for this
  // one.
  const PlayerData progress{5, 1200, 7, false, true, true};
};

}  // namespace

TEST_F(SaveFile, LivesInSaveGameUnderTheDataDirectoryAndRoundTrips) {
  EXPECT_EQ(serializer().dir(), "/SaveGame/");
  EXPECT_EQ(path(), tmp.path + "/SaveGame/data.bin");
  EXPECT_FALSE(serializer().Load("data")) << "no file yet";

  ASSERT_TRUE(serializer().Save(PlayerData::GetDefaultPlayerData(), "data"));
  // The file holds the bytes of ToBytes() and nothing else; the serializer adds no framing of its
  // own.
  EXPECT_EQ(ReadBytes(path()), PlayerData::GetDefaultPlayerData().ToBytes());
  ASSERT_TRUE(serializer().Save(progress, "data"));
  std::optional<PlayerData> back = serializer().Load("data");
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, progress);
  // A finished save has renamed its temporary file, so none stays beside data.bin.
  EXPECT_FALSE(fs::exists(path() + ".tmp"));
}

TEST_F(SaveFile, SaveReplacesALongerFileWholly) {
  // A record takes 221 bytes, so writing over this file without truncating it would leave 3875 old
  // bytes behind the new ones.
  PlantFile(Bytes(4096, 0xAB));
  ASSERT_TRUE(serializer().Save(progress, "data"));
  EXPECT_EQ(ReadBytes(path()), progress.ToBytes()) << "no stale tail from the longer file";
}

TEST_F(SaveFile, SaveRecreatesAMissingSaveDirectory) {
  fs::remove_all(serializer().saveDirectory());
  ASSERT_TRUE(serializer().Save(progress, "data"));
  EXPECT_EQ(serializer().Load("data"), progress);
}

TEST_F(SaveFile, SaveInterruptedBeforeTheRenameLeavesTheOldRecordLoadable) {
  ASSERT_TRUE(serializer().Save(progress, "data"));
  PlayerData next = progress;
  next.lastPlayedMapNumber = 8;

  // Returning false stops the save after the new bytes are written elsewhere and before they take
  // the place of data.bin.
  engine::SetBeforeRenameHookForTests([](const std::string&) { return false; });  // "crash" here
  LogCapture log;
  EXPECT_FALSE(serializer().Save(next, "data"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "data.bin"));
  engine::SetBeforeRenameHookForTests(nullptr);

  EXPECT_EQ(serializer().Load("data"), progress) << "the previous record is intact";
  // Whatever the interrupted save left beside data.bin must not hinder the next one.
  ASSERT_TRUE(serializer().Save(next, "data"));
  EXPECT_EQ(serializer().Load("data"), next);
}

TEST_F(SaveFile, FailedSaveIsReportedAndKeepsTheOldFile) {
  ASSERT_TRUE(serializer().Save(progress, "data"));
  // With a child inside, data.bin.tmp is a directory that can neither be opened as a file for
  // writing nor deleted by a plain remove.
  fs::create_directories(path() + ".tmp/blocker");  // the temporary file cannot be created
  LogCapture log;
  EXPECT_FALSE(serializer().Save(PlayerData::GetDefaultPlayerData(), "data"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "save: "));
  EXPECT_EQ(serializer().Load("data"), progress);
}

TEST_F(SaveFile, UnreadableFileIsMovedAsideAndCountsAsMissing) {
  Bytes valid = PlayerData::GetDefaultPlayerData().ToBytes();
  // Builds a well-formed PlayerData message and lets `edit` spoil one thing, so that a refusal
  // comes from that change and not from broken framing.
  auto other = [](auto edit) {
    engine::nrbf::Message m;
    m.libraries = {{2, "X"}};
    m.classes = {{1, "PlayerData", 2, {}}};
    for (const char* n : {"softCurrency", "totalScore", "lastPlayedMapNumber"})
      m.classes[0].members.push_back(engine::nrbf::Member::Int32(n, 1));
    for (const char* n : {"isSFXOn", "isVibrationOn", "isTutorialShown"})
      m.classes[0].members.push_back(engine::nrbf::Member::Boolean(n, true));
    edit(m);
    return engine::nrbf::WriteMessage(m);
  };
  struct Case {
    const char* why;
    Bytes bytes;
  };
  // The truncated case loses the last two booleans and the end marker. The too large one is a
  // single byte over the limit.
  const Case cases[] = {
      {"empty", {}},
      {"truncated", Bytes(valid.begin(), valid.end() - 3)},
      {"garbage", Bytes(300, 0x5A)},
      {"another class", other([](engine::nrbf::Message& m) { m.classes[0].name = "Inventory"; })},
      {"wrong member type", other([](engine::nrbf::Message& m) {
         // The name stays and only the type changes, so finding the member by name is not enough
         // to accept it.
         m.classes[0].members[0] = {"softCurrency", engine::nrbf::PrimitiveType::Single, 1.0f};
       })},
      {"too large", Bytes(DataSerializer::kMaxFileBytes + 1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Without this, the copy kept from the previous case would push the new one to a numbered
    // name.
    fs::remove_all(serializer().saveDirectory());
    PlantFile(c.bytes);
    LogCapture log;
    EXPECT_FALSE(serializer().Load("data"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, path()));
    EXPECT_FALSE(fs::exists(path()));
    EXPECT_EQ(ReadBytes(path() + ".unreadable"), c.bytes) << "kept for recovery";

    // The game goes on from the defaults and its next save leaves the broken file alone.
    ASSERT_TRUE(serializer().Save(progress, "data"));
    EXPECT_EQ(serializer().Load("data"), progress);
    EXPECT_EQ(ReadBytes(path() + ".unreadable"), c.bytes);
  }

  // A second broken file does not replace the first set-aside copy.
  PlantFile({1, 2, 3});
  // The copy from the last case of the loop is still there, so this file gets the next free name.
  EXPECT_FALSE(serializer().Load("data"));
  EXPECT_EQ(ReadBytes(path() + ".unreadable.2"), (Bytes{1, 2, 3}));
}

TEST_F(SaveFile, DirectoryInPlaceOfTheFileIsSetAsideToo) {
  fs::create_directories(path());
  LogCapture log;
  EXPECT_FALSE(serializer().Load("data"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, path()));
  EXPECT_TRUE(fs::is_directory(path() + ".unreadable"));
  // A file cannot be renamed over a directory, so this save works only because Load moved the
  // directory away.
  EXPECT_TRUE(serializer().Save(progress, "data"));
}

TEST_F(SaveFile, EveryPrefixAndByteChangeLoadsOrFallsBack) {
  const Bytes valid = progress.ToBytes();
  int loaded = 0, refused = 0;
  auto attempt = [&](const Bytes& bytes) {
    // Also removes the .unreadable copy of the previous attempt, which would otherwise satisfy the
    // check below.
    fs::remove_all(serializer().saveDirectory());
    PlantFile(bytes);
    if (std::optional<PlayerData> data = serializer().Load("data")) {
      ++loaded;
    } else {
      ++refused;
      EXPECT_TRUE(fs::exists(path() + ".unreadable"));
    }
  };
  for (std::size_t n = 0; n < valid.size(); ++n) attempt(Bytes(valid.begin(), valid.begin() + n));
  EXPECT_EQ(loaded, 0) << "no proper prefix is a whole record";
  for (std::size_t i = 0; i < valid.size(); ++i) {
    // Flips the lowest bit, the highest bit, then all eight. XOR with a nonzero value changes the
    // byte each time.
    for (std::uint8_t flip : {0x01, 0x80, 0xFF}) {
      Bytes b = valid;
      b[i] ^= flip;
      attempt(b);
    }
  }
  // Some flips only give another valid value: the 7 in lastPlayedMapNumber becomes 6 when its
  // lowest bit flips.
  EXPECT_GT(loaded, 0) << "changed values in the members still load";
  // The prefixes alone account for valid.size() refusals, so exceeding that needs at least one
  // refused byte change.
  EXPECT_GT(refused, static_cast<int>(valid.size()));
}

TEST_F(SaveFile, ResetDeletesFilesAndPreferencesButKeepsDirectories) {
  ASSERT_TRUE(serializer().Save(progress, "data"));
  ASSERT_TRUE(serializer().Save(progress, "other"));
  fs::create_directories(serializer().saveDirectory() + "keep");
  WriteBytes(serializer().saveDirectory() + "keep/inner.bin", {1});
  engine::PlayerPrefs::SetInt("volume", 3);
  ASSERT_TRUE(engine::PlayerPrefs::Save());

  EXPECT_TRUE(serializer().Reset());
  EXPECT_FALSE(serializer().Load("data"));
  EXPECT_FALSE(fs::exists(serializer().FilePath("other")));
  EXPECT_TRUE(fs::exists(serializer().saveDirectory() + "keep/inner.bin"));
  // Reads the store again from disk, so a Reset that cleared only the values in memory would fail
  // here.
  engine::PlayerPrefs::Reload();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("volume")) << "the cleared store is written";

  ASSERT_TRUE(serializer().Save(progress, "data"));
  EXPECT_EQ(serializer().Load("data"), progress);
}

TEST_F(SaveFile, ResetWithoutASaveDirectoryOnlyClearsPreferences) {
  // Reset must count a missing directory as nothing to delete, and must not create it.
  fs::remove_all(serializer().saveDirectory());
  engine::PlayerPrefs::SetString("name", "wizard");
  EXPECT_TRUE(serializer().Reset());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("name"));
  EXPECT_FALSE(fs::exists(serializer().saveDirectory()));
}

TEST_F(SaveFile, NamesThatLeaveTheSaveDirectoryAreRefused) {
  LogCapture log;
  for (const char* name : {"", ".", "..", "../data", "a/b"}) {
    EXPECT_FALSE(serializer().Save(progress, name)) << name;
    EXPECT_FALSE(serializer().Load(name)) << name;
  }
  // "../data" would resolve to this path, one level above SaveGame.
  EXPECT_FALSE(fs::exists(tmp.path + "/data.bin"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "refusing file name"));
}
