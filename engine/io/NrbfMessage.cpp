/*
 * Tells which primitive types are handled, checks that a value holds the C++ type its tag calls
 * for, and finds members and records by linear search. IsSupported and ValueMatches list the same
 * thirteen types, so a type added to one belongs in the other too.
 */
#include "engine/io/NrbfMessage.h"

namespace engine::nrbf {

bool IsSupported(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Single:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return true;
    // Any other tag, including a number outside the enum, counts as unsupported.
    default:
      return false;
  }
}

// The held alternative must match exactly, with no conversion: an int32 value fails for Int64 even
// if it would fit.
bool ValueMatches(PrimitiveType type, const PrimitiveValue& value) {
  switch (type) {
    case PrimitiveType::Boolean:
      return std::holds_alternative<bool>(value);
    case PrimitiveType::Byte:
      return std::holds_alternative<std::uint8_t>(value);
    case PrimitiveType::SByte:
      return std::holds_alternative<std::int8_t>(value);
    case PrimitiveType::Int16:
      return std::holds_alternative<std::int16_t>(value);
    case PrimitiveType::UInt16:
      return std::holds_alternative<std::uint16_t>(value);
    case PrimitiveType::Int32:
      return std::holds_alternative<std::int32_t>(value);
    case PrimitiveType::UInt32:
      return std::holds_alternative<std::uint32_t>(value);
    case PrimitiveType::Int64:
    case PrimitiveType::TimeSpan:
    // Times and dates are held as plain 64-bit integers, so the value alone cannot tell them from
    // Int64.
    case PrimitiveType::DateTime:
      return std::holds_alternative<std::int64_t>(value);
    case PrimitiveType::UInt64:
      return std::holds_alternative<std::uint64_t>(value);
    case PrimitiveType::Single:
      return std::holds_alternative<float>(value);
    case PrimitiveType::Double:
      return std::holds_alternative<double>(value);
    default:
      return false;
  }
}

// The first match wins if names repeat. The pointer refers into members, so it must not outlive
// that element.
const Member* ClassRecord::FindMember(std::string_view memberName) const {
  for (const Member& m : members)
    if (m.name == memberName) return &m;
  return nullptr;
}

const ClassRecord* Message::Root() const {
  for (const ClassRecord& c : classes)
    if (c.objectId == rootId) return &c;
  // Null when no class record carries rootId, so callers must check.
  return nullptr;
}

}  // namespace engine::nrbf
