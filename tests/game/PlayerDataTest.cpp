/*
 * Fixes the byte format of the player record and what its reader accepts. ToBytes is compared with
 * a record spelled out by hand, then round trips through FromBytes show that values survive. For
 * the reader alone, EditedRecord builds a message that would be accepted as it stands, and a
 * callback changes it before it is written. The reader must find members by name, yet refuse a
 * message whose class, member set or types differ, reporting an error each time.
 */
#include "game/spine/PlayerData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/io/NrbfWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Hex bytes (spaces ignored) and quoted ASCII runs, e.g. H("0A") + A("PlayerData").
Bytes H(const char* hex) {
  Bytes out;
  std::string digits;
  for (const char* p = hex; *p; ++p)
    if (*p != ' ') digits += *p;
  // Takes the digits in pairs, so "0A" gives 10. The condition i + 1 < size drops an odd last
  // digit.
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  }
  return out;
}
Bytes A(const std::string& s) { return Bytes(s.begin(), s.end()); }
// Takes the left side by value, so a chain of + can append to its own copy without touching an
// operand.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Comparing as text makes a mismatch print as readable hex digits.
std::string Hex(const Bytes& b) {
  std::string s;
  char buf[4];
  for (std::uint8_t v : b) {
    std::snprintf(buf, sizeof buf, "%02X", v);
    s += buf;
  }
  return s;
}

// A PlayerData-like message with members changed by `edit`, for the refusal cases.
template <class Edit> Bytes EditedRecord(Edit edit) {
  // Starts with numbers at 0 and flags at false. The flags matter: two of them default to true, so
  // a false read back must come from the message.
  engine::nrbf::Message m;
  m.libraries = {{2, "Another, Version=9.9.9.9"}};
  // The class is object 1 and refers to library 2, the id declared just above.
  engine::nrbf::ClassRecord cls{1, "PlayerData", 2, {}};
  for (const char* n : {"softCurrency", "totalScore", "lastPlayedMapNumber"})
    cls.members.push_back(engine::nrbf::Member::Int32(n, 0));
  for (const char* n : {"isSFXOn", "isVibrationOn", "isTutorialShown"})
    cls.members.push_back(engine::nrbf::Member::Boolean(n, false));
  m.classes = {cls};
  // Runs before writing, so the writer frames the changed message correctly and the reader meets
  // only the intended difference.
  edit(m);
  return engine::nrbf::WriteMessage(m);
}

}  // namespace

TEST(PlayerData, DefaultRecordIsTheseExactBytes) {
  // Numbers are little-endian, and one length byte precedes each string: 40 announces the 64
  // characters of the library name, 0A the ten of PlayerData. The whole record is 221 bytes.
  const Bytes expected =
      H("00 01000000 FFFFFFFF 01000000 00000000") +  // header: root 1, header -1, v1.0
      H("0C 02000000 40") + A("Glyphroll, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null") +
      H("05 01000000 0A") + A("PlayerData") + H("06000000") +  // class 1, six members
      H("0C") + A("softCurrency") + H("0A") + A("totalScore") + H("13") + A("lastPlayedMapNumber") +
      H("07") + A("isSFXOn") + H("0D") + A("isVibrationOn") + H("0F") + A("isTutorialShown") +
      H("00 00 00 00 00 00") +                    // all primitive
      H("08 08 08 01 01 01") +                    // Int32 x3, Boolean x3
      H("02000000") +                             // library 2
      H("00000000 00000000 00000000 01 01 00") +  // 0, 0, 0, true, true, false
      H("0B");                                    // MessageEnd
  Bytes got = PlayerData::GetDefaultPlayerData().ToBytes();
  EXPECT_EQ(Hex(got), Hex(expected));
}

TEST(PlayerData, DefaultsAndConstructorAgree) {
  PlayerData constructed;
  EXPECT_TRUE(constructed.isSFXOn);
  EXPECT_TRUE(constructed.isVibrationOn);
  EXPECT_FALSE(constructed.isTutorialShown);
  EXPECT_EQ(constructed.lastPlayedMapNumber, 0);
  // A new player and a reset to defaults must start from equal records, although the two are made
  // in different ways.
  EXPECT_EQ(constructed, PlayerData::GetDefaultPlayerData());
}

TEST(PlayerData, EveryFieldSurvivesTheRoundTrip) {
  // Covers both ends of the Int32 range; the minimum is written as a subtraction because
  // 2147483648 does not fit an int. Any two flags differ in at least one record, so mixing them up
  // while reading would show.
  const PlayerData records[] = {
      {0, 0, 0, true, true, false},
      {-2147483647 - 1, 2147483647, 17, false, false, true},
      {-1, 123456, 3, true, false, true},
  };
  for (const PlayerData& r : records) {
    engine::FileError error;
    std::optional<PlayerData> back = PlayerData::FromBytes(r.ToBytes(), &error);
    ASSERT_TRUE(back) << error.ToString();
    EXPECT_EQ(*back, r);
  }
}

TEST(PlayerData, MembersAreFoundByNameAndTheLibraryNameIsIgnored) {
  Bytes b = EditedRecord([](engine::nrbf::Message& m) {
    auto& members = m.classes[0].members;
    // Puts isTutorialShown first and softCurrency last, while lastPlayedMapNumber keeps index 2.
    // The edits below use the new positions; std::get throws if the type there is another one.
    std::swap(members[0], members[5]);
    std::get<std::int32_t>(members[2].value) = 42;  // lastPlayedMapNumber
    std::get<bool>(members[0].value) = true;        // isTutorialShown
  });
  engine::FileError error;
  std::optional<PlayerData> data = PlayerData::FromBytes(b, &error);
  ASSERT_TRUE(data) << error.ToString();
  EXPECT_EQ(data->lastPlayedMapNumber, 42);
  EXPECT_TRUE(data->isTutorialShown);
  // The default is true, so false proves that the flag was read from its new position.
  EXPECT_FALSE(data->isSFXOn);
}

TEST(PlayerData, OtherShapesAreRefused) {
  using engine::nrbf::Member;
  using engine::nrbf::Message;
  using engine::nrbf::PrimitiveType;
  struct Case {
    const char* why;
    Bytes bytes;
  };
  // All but the last case are well-formed messages one change away from an accepted record.
  const Case cases[] = {
      {"another class", EditedRecord([](Message& m) { m.classes[0].name = "Settings"; })},
      {"wrong member type", EditedRecord([](Message& m) {
         // The value 3 would fit an Int32, but the declared type decides, not the value.
         m.classes[0].members[2] = {"lastPlayedMapNumber", PrimitiveType::Int64, std::int64_t{3}};
       })},
      {"bool as byte", EditedRecord([](Message& m) {
         m.classes[0].members[5] = {"isTutorialShown", PrimitiveType::Byte, std::uint8_t{1}};
       })},
      {"missing member", EditedRecord([](Message& m) { m.classes[0].members.pop_back(); })},
      {"renamed member", EditedRecord([](Message& m) { m.classes[0].members[1].name = "score"; })},
      {"extra member",
       EditedRecord([](Message& m) { m.classes[0].members.push_back(Member::Int32("gems", 1)); })},
      {"second object", EditedRecord([](Message& m) {
         // Repeats the whole class under its own object id, so the message holds two distinct
         // records where one is expected.
         m.classes.push_back(m.classes[0]);
         m.classes[1].objectId = 2;
       })},
      {"not a message", A("PlayerData")},
  };
  for (const Case& c : cases) {
    // A new error for each case, so that a failure from an earlier one cannot satisfy the check.
    engine::FileError error;
    EXPECT_FALSE(PlayerData::FromBytes(c.bytes, &error)) << c.why;
    EXPECT_TRUE(error.failed()) << c.why;
  }
}
