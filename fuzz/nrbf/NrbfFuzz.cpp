// Fuzzes the MS-NRBF reader and the save-file binding. Each input is read twice: as a message on
// its own, and as edits to a valid save file (so most runs get past the header and exercise the
// class record). Whatever the reader accepts must write back and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"
#include "game/spine/PlayerData.h"

namespace {

void Check(const std::vector<std::uint8_t>& bytes) {
  engine::nrbf::ReadResult first = engine::nrbf::ReadMessage(bytes);
  engine::FileError error;
  std::optional<PlayerData> data = PlayerData::FromBytes(bytes, &error);
  if (data && !first.ok()) std::abort();  // the binding never accepts what the reader refuses
  if (!first.ok()) return;
  // Rewriting is a fixed point after one round: the reader keeps everything it accepts.
  std::vector<std::uint8_t> rewritten = engine::nrbf::WriteMessage(first.message);
  engine::nrbf::ReadResult second = engine::nrbf::ReadMessage(rewritten);
  if (!second.ok() || engine::nrbf::WriteMessage(second.message) != rewritten) std::abort();
  if (data && PlayerData::FromBytes(data->ToBytes(), &error) != data) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Check(std::vector<std::uint8_t>(data, data + size));

  // Edits to a valid file: byte 0 may cut up to 15 bytes off the end, then (offset, value) pairs.
  static const std::vector<std::uint8_t> valid = PlayerData{3, 4, 5, true, false, true}.ToBytes();
  if (size == 0) return 0;
  std::vector<std::uint8_t> edited = valid;
  if (data[0] & 0x80) edited.resize(edited.size() - (data[0] & 0x0F));
  for (std::size_t i = 1; i + 1 < size; i += 2) edited[data[i] % edited.size()] = data[i + 1];
  Check(edited);
  return 0;
}
