#pragma once
// Reads one MS-NRBF message made of the records NrbfWriter writes: SerializationHeader,
// BinaryLibrary, ClassWithMembersAndTypes with primitive members only, MessageEnd. Anything
// else (other records, non-primitive members, bad lengths, booleans other than 0 or 1,
// invalid UTF-8, bytes after MessageEnd) is refused with a message. Every read is bounds
// checked and every count is checked against the bytes left, so no input can crash it, make
// it allocate beyond the input's size or loop.
#include <cstdint>
#include <span>
#include <string>

#include "engine/io/NrbfMessage.h"

namespace engine::nrbf {

struct ReadResult {
  Message message;    // valid when ok()
  std::string error;  // "nrbf: offset N: ..." when not ok()
  bool ok() const { return error.empty(); }
};

ReadResult ReadMessage(std::span<const std::uint8_t> bytes);

}  // namespace engine::nrbf
