#pragma once
// Writes an MS-NRBF message: SerializationHeader (RootId, HeaderId, version 1.0), every
// BinaryLibrary in order, every ClassWithMembersAndTypes in order with its member values bare
// after it, then MessageEnd. Integers little-endian, strings with a 7-bit length prefix.
#include <cstdint>
#include <vector>

#include "engine/io/NrbfMessage.h"

namespace engine::nrbf {

// Throws std::invalid_argument for a message no reader could make sense of: a member whose
// value does not match its type or whose type is unsupported, a class naming an unknown
// library, duplicate or non-positive library ids, duplicate or zero object ids, a root id
// that names no class.
std::vector<std::uint8_t> WriteMessage(const Message& message);

}  // namespace engine::nrbf
