/*
 * Encodes a Message into the byte layout that NrbfReader parses. WriteMessage first runs Validate
 * over the whole message, then appends the header, the libraries, the classes and the end marker
 * to an Out, which holds the growing buffer. The casts and field order there rely on what Validate
 * has established, so it has to run first. Errors are thrown as std::invalid_argument and no
 * partial output reaches the caller.
 */
#include "engine/io/NrbfWriter.h"

#include <bit>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine::nrbf {
namespace {

// An append-only buffer; multi-byte numbers all go through LittleEndian, so the output is the same
// on any host.
class Out {
 public:
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void U16(std::uint16_t v) { LittleEndian(v, 2); }
  void U32(std::uint32_t v) { LittleEndian(v, 4); }
  void U64(std::uint64_t v) { LittleEndian(v, 8); }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }

  void String(const std::string& s) {
    // The same upper limit that the reader puts on a length prefix; it also makes the narrowing to
    // 32 bits below lossless.
    if (s.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
      throw std::invalid_argument("nrbf: string too long");
    }
    auto n = static_cast<std::uint32_t>(s.size());
    // 7 bits at a time, low first; the high bit says another byte follows.
    while (n >= 0x80) {
      // The cast keeps the low 8 bits. For 300 (0x12C) this writes AC, n becomes 2, and the last
      // byte is 02. Lengths below 128, including 0, take one byte.
      U8(static_cast<std::uint8_t>(n | 0x80));
      n >>= 7;
    }
    U8(static_cast<std::uint8_t>(n));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }

  // Writes the alternative the variant holds and never sees the declared type, so Validate must
  // have confirmed that the two agree.
  void Value(const PrimitiveValue& value) {
    std::visit(
        [this](auto v) {
          using T = decltype(v);
          // bool, float and double are taken out first because std::make_unsigned_t is not defined
          // for them. The integers go through their unsigned type, so an int16 of -2 is written as
          // FE FF.
          if constexpr (std::is_same_v<T, bool>)
            U8(v ? 1 : 0);
          else if constexpr (std::is_same_v<T, float>)
            U32(std::bit_cast<std::uint32_t>(v));
          else if constexpr (std::is_same_v<T, double>)
            U64(std::bit_cast<std::uint64_t>(v));
          else
            LittleEndian(static_cast<std::make_unsigned_t<T>>(v), sizeof(T));
        },
        value);
  }

  std::vector<std::uint8_t> bytes;

 private:
  void LittleEndian(std::uint64_t v, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
};

// Library ids are gathered before the classes are examined, since each class is looked up among
// them. The checks mirror those of the reader.
void Validate(const Message& message) {
  std::set<std::int32_t> libraryIds;
  for (const Library& lib : message.libraries) {
    if (lib.id <= 0 || !libraryIds.insert(lib.id).second) {
      throw std::invalid_argument("nrbf: bad or duplicate library id " + std::to_string(lib.id));
    }
  }
  std::set<std::int32_t> objectIds;
  for (const ClassRecord& cls : message.classes) {
    if (cls.objectId == 0 || !objectIds.insert(cls.objectId).second) {
      throw std::invalid_argument("nrbf: bad or duplicate object id " +
                                  std::to_string(cls.objectId));
    }
    if (!libraryIds.count(cls.libraryId)) {
      throw std::invalid_argument("nrbf: class " + cls.name + " names unknown library " +
                                  std::to_string(cls.libraryId));
    }
    // Declared inside the loop, so names must be unique within a class but two classes may share
    // one.
    std::set<std::string> names;
    for (const Member& m : cls.members) {
      if (!IsSupported(m.type) || !ValueMatches(m.type, m.value)) {
        throw std::invalid_argument("nrbf: member " + cls.name + "." + m.name +
                                    " has an unsupported type or a value of another type");
      }
      if (!names.insert(m.name).second) {
        throw std::invalid_argument("nrbf: duplicate member " + cls.name + "." + m.name);
      }
    }
  }
  if (!message.Root()) {
    throw std::invalid_argument("nrbf: root id " + std::to_string(message.rootId) +
                                " names no class");
  }
}

}  // namespace

std::vector<std::uint8_t> WriteMessage(const Message& message) {
  Validate(message);
  Out out;
  out.U8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
  out.I32(message.rootId);
  out.I32(message.headerId);
  out.I32(1);  // MajorVersion
  out.I32(0);  // MinorVersion
  for (const Library& lib : message.libraries) {
    out.U8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    out.I32(lib.id);
    out.String(lib.name);
  }
  for (const ClassRecord& cls : message.classes) {
    out.U8(static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes));
    out.I32(cls.objectId);
    out.String(cls.name);
    out.I32(static_cast<std::int32_t>(cls.members.size()));
    // Names, binary types, primitive types, library id and values go out as separate runs, in the
    // order the reader's Class consumes them. Swapping any two makes the record unreadable.
    for (const Member& m : cls.members) out.String(m.name);
    for (std::size_t i = 0; i < cls.members.size(); ++i)
      out.U8(static_cast<std::uint8_t>(BinaryType::Primitive));
    for (const Member& m : cls.members) out.U8(static_cast<std::uint8_t>(m.type));
    out.I32(cls.libraryId);
    for (const Member& m : cls.members) out.Value(m.value);
  }
  out.U8(static_cast<std::uint8_t>(RecordType::MessageEnd));
  // `bytes` is a member of a local, not a local itself, so without std::move the whole buffer
  // would be copied.
  return std::move(out.bytes);
}

}  // namespace engine::nrbf
