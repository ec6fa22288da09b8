/*
 * Turns the progress record into a save message and back. Both directions walk the same two field
 * tables, ints first and then bools, which tie a member name in the file to a field of the struct.
 * Writing follows table order; reading looks members up by name and fills a local record, returned
 * only once every check has passed.
 */
#include "game/spine/PlayerData.h"

#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"

namespace {

using engine::nrbf::Member;
using engine::nrbf::PrimitiveType;

constexpr const char* kClassName = "PlayerData";

// Pairs a file name with a pointer to member, so one loop can write or read the fields of this
// type.
struct IntField {
  const char* name;
  std::int32_t PlayerData::*field;
};
struct BoolField {
  const char* name;
  bool PlayerData::*field;
};
// File order is field order.
constexpr IntField kIntFields[] = {
    {"softCurrency", &PlayerData::softCurrency},
    {"totalScore", &PlayerData::totalScore},
    {"lastPlayedMapNumber", &PlayerData::lastPlayedMapNumber},
};
constexpr BoolField kBoolFields[] = {
    {"isSFXOn", &PlayerData::isSFXOn},
    {"isVibrationOn", &PlayerData::isVibrationOn},
    {"isTutorialShown", &PlayerData::isTutorialShown},
};
// Three ints and three bools give 6; a new table row raises the count FromBytes demands, so files
// with the old number of members are then refused.
constexpr std::size_t kMemberCount = std::size(kIntFields) + std::size(kBoolFields);

void SetError(engine::FileError* error, std::string message) {
  engine::ReportFileError(error, engine::FileError({}, {}, std::move(message)), "save");
}

}  // namespace

std::vector<std::uint8_t> PlayerData::ToBytes() const {
  engine::nrbf::ClassRecord cls;
  // The numbers link the records: the message's rootId 1 names this object, and libraryId 2 names
  // the library entry added below.
  cls.objectId = 1;
  cls.name = kClassName;
  cls.libraryId = 2;
  for (const IntField& f : kIntFields) cls.members.push_back(Member::Int32(f.name, this->*f.field));
  for (const BoolField& f : kBoolFields)
    cls.members.push_back(Member::Boolean(f.name, this->*f.field));
  engine::nrbf::Message message;
  message.rootId = 1;
  message.headerId = -1;
  message.libraries.push_back({2, kLibraryName});
  message.classes.push_back(std::move(cls));
  return engine::nrbf::WriteMessage(message);
}

std::optional<PlayerData> PlayerData::FromBytes(std::span<const std::uint8_t> bytes,
                                                engine::FileError* error) {
  engine::nrbf::ReadResult read = engine::nrbf::ReadMessage(bytes);
  if (!read.ok()) {
    SetError(error, read.error);
    return std::nullopt;
  }
  // Checked before Root() is used, so the lookup works on a message with a single object.
  if (read.message.classes.size() != 1) {
    SetError(error, "the message holds " + std::to_string(read.message.classes.size()) +
                        " objects, want 1");
    return std::nullopt;
  }
  const engine::nrbf::ClassRecord* root = read.message.Root();
  if (root->name != kClassName) {
    SetError(error, "root object is a \"" + root->name + "\", not a \"" + kClassName + "\"");
    return std::nullopt;
  }
  if (root->members.size() != kMemberCount) {
    SetError(error, std::string(kClassName) + " has " + std::to_string(root->members.size()) +
                        " members, want " + std::to_string(kMemberCount));
    return std::nullopt;
  }
  // The reader refuses duplicate names, so six members with six known names are exactly ours.
  PlayerData data;
  // Returns the member only if both name and type match; otherwise it has already reported why,
  // and the callers just return nothing. The type check must come before std::get, which throws
  // when the variant holds another type.
  auto member = [&](const char* name, PrimitiveType type) -> const Member* {
    const Member* m = root->FindMember(name);
    if (!m)
      SetError(error, std::string("member ") + name + " is missing");
    else if (m->type != type)
      SetError(error, std::string("member ") + name + " has the wrong type");
    else
      return m;
    return nullptr;
  };
  for (const IntField& f : kIntFields) {
    const Member* m = member(f.name, PrimitiveType::Int32);
    if (!m) return std::nullopt;
    data.*f.field = std::get<std::int32_t>(m->value);
  }
  for (const BoolField& f : kBoolFields) {
    const Member* m = member(f.name, PrimitiveType::Boolean);
    if (!m) return std::nullopt;
    data.*f.field = std::get<bool>(m->value);
  }
  return data;
}
