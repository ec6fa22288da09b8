#pragma once
// MS-NRBF messages as far as the game's save file needs them: a header, binary libraries and
// class records whose members are all primitives, then the message end. NrbfWriter turns a
// Message into bytes, NrbfReader turns bytes back into a Message (or an error).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine::nrbf {

// RecordTypeEnum values; the ones the reader accepts are marked.
enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,  // accepted
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,  // accepted
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,     // accepted
  BinaryLibrary = 12,  // accepted
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,  // the only one supported
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

// PrimitiveTypeEnum. Char, Decimal, Null and String have no fixed size and are not supported.
enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,  // held as int64 ticks
  DateTime = 13,  // held as the raw int64 (ticks and kind bits)
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

using PrimitiveValue =
    std::variant<bool, std::uint8_t, std::int8_t, std::int16_t, std::uint16_t, std::int32_t,
                 std::uint32_t, std::int64_t, std::uint64_t, float, double>;

// True for the primitive types this library reads and writes.
bool IsSupported(PrimitiveType type);
// True when `value` holds the C++ type that carries `type`.
bool ValueMatches(PrimitiveType type, const PrimitiveValue& value);

struct Member {
  std::string name;
  PrimitiveType type = PrimitiveType::Int32;
  PrimitiveValue value = std::int32_t{0};

  static Member Int32(std::string name, std::int32_t v) {
    return {std::move(name), PrimitiveType::Int32, v};
  }
  static Member Boolean(std::string name, bool v) {
    return {std::move(name), PrimitiveType::Boolean, v};
  }
};

struct ClassRecord {
  std::int32_t objectId = 1;
  std::string name;  // the class name, e.g. "PlayerData"
  std::int32_t libraryId = 2;
  std::vector<Member> members;  // in record order

  // The member called `memberName`, or nullptr.
  const Member* FindMember(std::string_view memberName) const;
};

struct Library {
  std::int32_t id = 2;
  std::string name;
};

struct Message {
  std::int32_t rootId = 1;
  std::int32_t headerId = -1;
  std::vector<Library> libraries;  // written before the classes, in this order
  std::vector<ClassRecord> classes;

  // The class record whose object id is rootId, or nullptr.
  const ClassRecord* Root() const;
};

}  // namespace engine::nrbf
