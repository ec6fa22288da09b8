/*
 * Checks that the nrbf writer and reader agree on one byte layout and refuse messages that break
 * its rules. SmallMessage spells out a valid message by hand, which gives the writer an
 * independent result to match and the reader tests known offsets to damage. AllTypesMessage goes
 * through writer and reader in turn to show that values survive. The writer refuses by throwing
 * std::invalid_argument, the reader by setting an error text in its result.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"

using namespace engine::nrbf;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes ints so that a list can mix numbers and characters without casts; each value is cut to its
// low 8 bits.
void Append(Bytes& b, std::initializer_list<int> values) {
  for (int v : values) b.push_back(static_cast<std::uint8_t>(v));
}
void AppendString(Bytes& b, const std::string& s) {
  // From 128 on the top bit would mean that another length byte follows.
  b.push_back(static_cast<std::uint8_t>(s.size()));  // callers keep it under 128
  b.insert(b.end(), s.begin(), s.end());
}

// One library "L" (id 2) and one class "C" (id 1) with an Int32 "i" = 5 and a Boolean "b".
Bytes SmallMessage() {
  Bytes b;
  // Header: type 0, then four little-endian int32 values: root id 1, header id -1 (FF FF FF FF),
  // major version 1 and minor version 0.
  Append(b, {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0});
  Append(b, {12, 2, 0, 0, 0});
  AppendString(b, "L");
  Append(b, {5, 1, 0, 0, 0});
  AppendString(b, "C");
  // The member count, then the names. Types and values follow later in the same member order.
  Append(b, {2, 0, 0, 0});
  AppendString(b, "i");
  AppendString(b, "b");
  // Binary type 0 (primitive) for both members, then their primitive types 8 (Int32) and 1
  // (Boolean), then the library id 2.
  Append(b, {0, 0, 8, 1, 2, 0, 0, 0});
  // Values carry no tags: four bytes for the Int32 and one for the Boolean, so the reader depends
  // on the types above to split them.
  Append(b, {5, 0, 0, 0, 1});
  Append(b, {11});
  return b;
}

// Picks values where a mistake in sign, width or byte order would show, such as the smallest
// Int32, the largest UInt64 and negative zero. The explicit C++ types matter, since the writer
// refuses a value whose type differs from the declared one.
Message AllTypesMessage() {
  ClassRecord cls;
  cls.objectId = 7;
  cls.name = std::string(200, 'N');  // two-byte length prefix
  cls.libraryId = 3;
  cls.members = {
      {"bool", PrimitiveType::Boolean, true},
      {"byte", PrimitiveType::Byte, std::uint8_t{0xFE}},
      {"sbyte", PrimitiveType::SByte, std::int8_t{-128}},
      {"i16", PrimitiveType::Int16, std::int16_t{-2}},
      {"u16", PrimitiveType::UInt16, std::uint16_t{0xBEEF}},
      {"i32", PrimitiveType::Int32, std::numeric_limits<std::int32_t>::min()},
      {"u32", PrimitiveType::UInt32, std::uint32_t{0xDEADBEEF}},
      {"i64", PrimitiveType::Int64, std::int64_t{-1234567890123456789}},
      {"u64", PrimitiveType::UInt64, std::numeric_limits<std::uint64_t>::max()},
      {"f32", PrimitiveType::Single, -0.0f},
      {"f64", PrimitiveType::Double, 3.141592653589793},
      {"span", PrimitiveType::TimeSpan, std::int64_t{600000000}},
      {"date", PrimitiveType::DateTime, std::int64_t{0x48D9'5C3A'1B2C'0000}},
      {"\xce\xa3 utf8", PrimitiveType::Int32, std::int32_t{1}},
  };
  Message m;
  m.rootId = 7;
  // No class uses library 9 and its name is empty; the round trip must keep it all the same.
  m.libraries = {{3, "Some.Library, Version=2.0.0.0"}, {9, ""}};
  m.classes = {cls};
  return m;
}

}  // namespace

TEST(NrbfWriter, WritesTheRecordsByteForByte) {
  // rootId and headerId are left alone, so the comparison also pins their defaults to 1 and -1.
  Message m;
  m.libraries = {{2, "L"}};
  m.classes = {{1, "C", 2, {Member::Int32("i", 5), Member::Boolean("b", true)}}};
  EXPECT_EQ(WriteMessage(m), SmallMessage());
}

// 200 is 1 * 128 + 72. The low seven bits, 72 or 0x48, go first with the continuation bit added,
// giving C8, and the remaining 1 follows as 01.
TEST(NrbfWriter, LongStringsGetASevenBitLengthPrefix) {
  Message m = AllTypesMessage();
  Bytes bytes = WriteMessage(m);
  // Class record: type 5, object id 7, then the 200-byte name as C8 01.
  const Bytes needle = {5, 7, 0, 0, 0, 0xC8, 0x01, 'N'};
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()), bytes.end());
}

TEST(NrbfWriter, RefusesInconsistentMessages) {
  // Builds a valid message; each case changes one thing in a new copy, so the exception can be put
  // down to that change.
  auto base = [] {
    Message m;
    m.libraries = {{2, "L"}};
    m.classes = {{1, "C", 2, {Member::Int32("i", 5)}}};
    return m;
  };
  std::vector<std::pair<const char*, Message>> cases;
  {
    Message m = base();
    // The value still holds an int32, so declared type and stored value disagree.
    m.classes[0].members[0].type = PrimitiveType::Int64;
    cases.push_back({"value of another type", m});
  }
  {
    Message m = base();
    m.classes[0].members[0].type = PrimitiveType::String;
    cases.push_back({"unsupported type", m});
  }
  {
    Message m = base();
    m.classes[0].libraryId = 4;
    cases.push_back({"unknown library", m});
  }
  {
    Message m = base();
    m.libraries.push_back({2, "again"});
    cases.push_back({"duplicate library", m});
  }
  {
    Message m = base();
    m.rootId = 5;
    cases.push_back({"root names no class", m});
  }
  {
    Message m = base();
    m.classes[0].members.push_back(Member::Int32("i", 1));
    cases.push_back({"duplicate member", m});
  }
  for (auto& [why, m] : cases) EXPECT_THROW(WriteMessage(m), std::invalid_argument) << why;
}

TEST(NrbfReader, ReadsBackWhatTheWriterWrote) {
  Message m = AllTypesMessage();
  ReadResult r = ReadMessage(WriteMessage(m));
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.message.rootId, 7);
  EXPECT_EQ(r.message.headerId, -1);
  ASSERT_EQ(r.message.libraries.size(), 2u);
  EXPECT_EQ(r.message.libraries[0].name, m.libraries[0].name);
  EXPECT_EQ(r.message.libraries[1].name, "");
  const ClassRecord* root = r.message.Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name, m.classes[0].name);
  ASSERT_EQ(root->members.size(), m.classes[0].members.size());
  for (std::size_t i = 0; i < root->members.size(); ++i) {
    const Member& want = m.classes[0].members[i];
    const Member& got = root->members[i];
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.type, want.type) << want.name;
    EXPECT_EQ(got.value, want.value) << want.name;
  }
  // -0.0f == 0.0f, so the comparison in the loop would pass even if the sign were lost.
  EXPECT_TRUE(std::signbit(std::get<float>(root->FindMember("f32")->value))) << "-0 keeps its sign";
  EXPECT_EQ(root->FindMember("nothing"), nullptr);
}

TEST(NrbfReader, AcceptsLaterLibrariesAndOverlongLengths) {
  Bytes b = SmallMessage();
  // Drops the MessageEnd byte so that another library record can follow the class; the appended 11
  // ends the message again.
  Bytes later(b.begin(), b.end() - 1);
  Append(later, {12, 3, 0, 0, 0, 1, 'M', 11});
  ReadResult r = ReadMessage(later);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.message.libraries.size(), 2u);
  EXPECT_EQ(r.message.libraries[1].name, "M");

  // Name "C" with its length written as 81 00 (1 in two bytes): legal, if wasteful.
  Bytes wide(b.begin(), b.begin() + 30);
  ASSERT_EQ(wide.back(), 1);  // the length byte of "C"
  // 0x81 is 1 plus the continuation bit, and the 0x00 after it adds 0 * 128, so the length is
  // still 1.
  wide.back() = 0x81;
  wide.push_back(0x00);
  wide.insert(wide.end(), b.begin() + 30, b.end());
  r = ReadMessage(wide);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.message.Root()->name, "C");
}

TEST(NrbfReader, RefusesEverythingElseWithAnOffset) {
  struct Case {
    const char* why;
    std::size_t at;  // byte of SmallMessage to change (ignored when resize is set)
    int value;
    const char* error;
  };
  // Offsets into SmallMessage: 0 header type, 9 major version, 17 library record, 18 library
  // id, 24 class record, 25 object id, 29 "C" length, 31 member count, 35 "i" length,
  // 37 "b" length, 39 binary types, 41 primitive types, 43 library id, 47 Int32 value,
  // 51 Boolean value, 52 MessageEnd.
  const Case cases[] = {
      {"not a header", 0, 5, "not a serialization header"},
      {"wrong major version", 9, 2, "version 2.0"},
      {"record type outside the set", 17, 6, "unsupported record type 6"},
      {"unknown record type", 17, 200, "unsupported record type 200"},
      {"library id 0", 18, 0, "library id 0"},
      {"object id 0", 25, 0, "object id 0"},
      {"string runs past the end", 29, 100, "runs past the end"},
      {"member count too large", 31, 100, "member count 100"},
      {"duplicate member name", 38, 'i', "duplicate member i"},
      {"non-primitive member", 39, 1, "binary type 1"},
      {"string member", 41, 18, "unsupported primitive type 18"},
      {"char member", 41, 3, "unsupported primitive type 3"},
      {"unknown primitive", 41, 4, "unsupported primitive type 4"},
      {"unknown library", 43, 3, "unknown library 3"},
      {"boolean 2", 51, 2, "boolean 2"},
      {"second header", 52, 0, "unsupported record type 0"},
      {"invalid UTF-8", 30, 0xC0, "not UTF-8"},
  };
  // Each case damages one byte of a new copy. For example, offset 38 holds the name "b", so
  // writing 'i' there gives two members called i, and length 100 at offset 29 reaches far beyond
  // the 53 bytes of the message.
  for (const Case& c : cases) {
    Bytes b = SmallMessage();
    ASSERT_LT(c.at, b.size());
    b[c.at] = static_cast<std::uint8_t>(c.value);
    ReadResult r = ReadMessage(b);
    EXPECT_FALSE(r.ok()) << c.why;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.why << ": " << r.error;
    // Holds even when the damage comes after a complete class record, as with the second header at
    // offset 52: a refused message hands out no partial result.
    EXPECT_TRUE(r.message.classes.empty()) << c.why;
  }
}

TEST(NrbfReader, RefusesBadFraming) {
  Bytes valid = SmallMessage();
  Bytes trailing = valid;
  trailing.push_back(0);
  Bytes noEnd(valid.begin(), valid.end() - 1);
  Bytes wrongRoot = valid;
  // Low byte of the root id in the header; the one class has id 1.
  wrongRoot[1] = 9;
  Bytes duplicateObject(valid.begin(), valid.end() - 1);
  // Offset 24 starts the class record, so the class appears twice, followed by one MessageEnd.
  duplicateObject.insert(duplicateObject.end(), valid.begin() + 24, valid.end());
  Bytes duplicateLibrary = valid;  // the library record twice
  // The bytes are taken from valid because insert does not accept iterators into the vector it
  // changes.
  duplicateLibrary.insert(duplicateLibrary.begin() + 24, valid.begin() + 17, valid.begin() + 24);
  Bytes negativeCount = valid;
  // Top byte of the little-endian count: 02 00 00 80 is 0x80000002, or -2147483646 as an int32.
  negativeCount[34] = 0x80;
  Bytes hugeLength = valid;  // "C" length as FF FF FF FF 0F: beyond any int32
  hugeLength.erase(hugeLength.begin() + 29);
  hugeLength.insert(hugeLength.begin() + 29, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
  Bytes endlessLength = valid;  // a continuation bit on every byte
  endlessLength.erase(endlessLength.begin() + 29);
  // Five groups of seven bits already cover 32 bits, so a length that continues into a sixth byte
  // is out of range.
  endlessLength.insert(endlessLength.begin() + 29, {0x81, 0x81, 0x81, 0x81, 0x81, 0x01});

  const std::pair<const char*, const Bytes*> cases[] = {
      {"bytes after MessageEnd", &trailing},         {"truncated: no MessageEnd", &noEnd},
      {"root object 9 not found", &wrongRoot},       {"duplicate object id 1", &duplicateObject},
      {"duplicate library id 2", &duplicateLibrary}, {"member count -2147483646", &negativeCount},
      {"string length out of range", &hugeLength},   {"string length out of range", &endlessLength},
  };
  for (auto [error, bytes] : cases) {
    ReadResult r = ReadMessage(*bytes);
    EXPECT_NE(r.error.find(error), std::string::npos) << error << " / got: " << r.error;
  }
  EXPECT_EQ(ReadMessage({}).error, "nrbf: empty input");
}

TEST(NrbfReader, EveryPrefixOfAValidMessageIsRefused) {
  Bytes b = WriteMessage(AllTypesMessage());
  // Stops before b.size(), the one complete length. The last prefix lacks nothing but MessageEnd.
  for (std::size_t n = 0; n < b.size(); ++n) {
    // The bytes behind the span are still valid message data, so a reader that looked past n could
    // accept the prefix and fail the test.
    ReadResult r = ReadMessage(std::span(b.data(), n));
    EXPECT_FALSE(r.ok()) << "prefix of " << n << " bytes";
  }
}
