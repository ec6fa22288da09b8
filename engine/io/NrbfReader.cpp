/*
 * Decodes a byte span into a Message in a single forward pass. ReadMessage builds a Reader, whose
 * ReadAll takes the header and then loops over records until MessageEnd, handing each class record
 * to Class, which in turn uses String and Value. These methods share one cursor, pos_, that only
 * moves forward, so the order of the calls is the layout of the format. Any problem throws a
 * Failure carrying a byte offset, which unwinds to ReadMessage and becomes the error text.
 */
#include "engine/io/NrbfReader.h"

#include <bit>
#include <set>
#include <string_view>
#include <utility>

namespace engine::nrbf {
namespace {

// Thrown inside the reader only; ReadMessage turns it into ReadResult::error.
struct Failure {
  // Counted from the start of the input; usually the start of the faulty field or record, not
  // where reading stopped.
  std::size_t offset;
  std::string what;
};

// Decodes each sequence to its code point rather than only checking the bit patterns, because
// overlong forms and surrogates have well-formed bytes. An empty string is valid.
bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra;
    std::uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else
      return false;
    // The lead byte needs `extra` more bytes after it, so this check must come before s[i + k] is
    // read.
    if (s.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // kMin is indexed by the number of continuation bytes and holds the smallest code point that
    // needs that many. C1 81 decodes to 0x41, below 0x80, so it is refused as an overlong form of
    // "A".
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  Message ReadAll() {
    Message msg;
    std::size_t start = pos_;
    if (U8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
      Fail(start, "not a serialization header");
    }
    msg.rootId = I32();
    msg.headerId = I32();
    start = pos_;
    std::int32_t major = I32();
    std::int32_t minor = I32();
    if (major != 1 || minor != 0) {
      Fail(start, "version " + std::to_string(major) + "." + std::to_string(minor) + ", want 1.0");
    }

    // Ids seen so far. Class checks against libraryIds as it stands at that moment, so a library
    // record has to come before the classes that name it.
    std::set<std::int32_t> libraryIds, objectIds;
    for (;;) {
      start = pos_;
      // Tested ahead of U8 so that input ending between records gets this message instead of the
      // plain "truncated".
      if (pos_ >= bytes_.size()) Fail(start, "truncated: no MessageEnd");
      std::uint8_t type = U8();
      if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
      if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
        Library lib;
        lib.id = I32();
        if (lib.id <= 0 || !libraryIds.insert(lib.id).second) {
          Fail(start, "bad or duplicate library id " + std::to_string(lib.id));
        }
        lib.name = String();
        msg.libraries.push_back(std::move(lib));
      } else if (type == static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes)) {
        ClassRecord cls = Class(libraryIds);
        // Zero was already refused in Class; negative object ids are accepted, unlike library ids.
        if (!objectIds.insert(cls.objectId).second) {
          Fail(start, "duplicate object id " + std::to_string(cls.objectId));
        }
        msg.classes.push_back(std::move(cls));
      } else {
        Fail(start, "unsupported record type " + std::to_string(type));
      }
    }
    if (pos_ != bytes_.size()) {
      Fail(pos_, std::to_string(bytes_.size() - pos_) + " bytes after MessageEnd");
    }
    // Checked after the loop because the root may be any of the class records, not just the first.
    if (!msg.Root()) Fail(pos_, "root object " + std::to_string(msg.rootId) + " not found");
    return msg;
  }

 private:
  [[noreturn]] void Fail(std::size_t at, std::string what) { throw Failure{at, std::move(what)}; }

  void Need(std::size_t n) {
    // Written as a subtraction because pos_ never passes the end, so it cannot wrap, whereas pos_
    // + n could overflow for a huge n.
    if (bytes_.size() - pos_ < n) Fail(pos_, "truncated");
  }
  std::size_t Left() const { return bytes_.size() - pos_; }

  // Builds the value byte by byte, so the result does not depend on the host's byte order: 2C 01
  // gives 0x2C | 0x01 << 8 = 300. The cursor moves only once all n bytes are known to be there.
  std::uint64_t LittleEndian(std::size_t n) {
    Need(n);
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
    pos_ += n;
    return v;
  }
  std::uint8_t U8() { return static_cast<std::uint8_t>(LittleEndian(1)); }
  std::int32_t I32() {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(LittleEndian(4)));
  }

  // Reads a length in 7-bit groups, low group first, then that many bytes of text. The prefix AC
  // 02 gives 0x2C | 2 << 7 = 300.
  std::string String() {
    std::size_t start = pos_;
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      if (shift == 35) Fail(start, "string length longer than 5 bytes");
      std::uint8_t b = U8();
      length |= std::uint32_t{b & 0x7Fu} << shift;
      // The fifth byte supplies bits 28 and up, so 7 is the largest value that keeps the length
      // within a positive int32. A set continuation bit also exceeds 7 and is refused here.
      if (shift == 28 && b > 0x07) Fail(start, "string length out of range");
      if (!(b & 0x80)) break;
    }
    // Must precede the construction of the string, which would otherwise read past the span and
    // allocate whatever the prefix claims.
    if (length > Left())
      Fail(start, "string of " + std::to_string(length) + " bytes runs past the end");
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    // pos_ has not been advanced yet, so the reported offset is the first byte of the text, after
    // the prefix.
    if (!IsValidUtf8(s)) Fail(pos_, "string is not UTF-8");
    pos_ += length;
    return s;
  }

  // The type of each returned expression selects the variant alternative, so the casts matter:
  // without the one on SByte the value would be held as uint8_t.
  PrimitiveValue Value(PrimitiveType type) {
    switch (type) {
      case PrimitiveType::Boolean: {
        std::size_t at = pos_;
        std::uint8_t b = U8();
        if (b > 1) Fail(at, "boolean " + std::to_string(b) + " is neither 0 nor 1");
        return b == 1;
      }
      case PrimitiveType::Byte:
        return U8();
      case PrimitiveType::SByte:
        return static_cast<std::int8_t>(U8());
      case PrimitiveType::Int16:
        return static_cast<std::int16_t>(LittleEndian(2));
      case PrimitiveType::UInt16:
        return static_cast<std::uint16_t>(LittleEndian(2));
      case PrimitiveType::Int32:
        return I32();
      case PrimitiveType::UInt32:
        return static_cast<std::uint32_t>(LittleEndian(4));
      case PrimitiveType::Int64:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime:
        return static_cast<std::int64_t>(LittleEndian(8));
      case PrimitiveType::UInt64:
        return LittleEndian(8);
      case PrimitiveType::Single:
        return std::bit_cast<float>(static_cast<std::uint32_t>(LittleEndian(4)));
      case PrimitiveType::Double:
        return std::bit_cast<double>(LittleEndian(8));
      default:
        break;
    }
    Fail(pos_, "unsupported primitive type");  // types are checked before values are read
  }

  // Class metadata is stored by column: all names, all binary types, all primitive types, then the
  // library id and finally the bare values. Hence one loop per column over the same members.
  ClassRecord Class(const std::set<std::int32_t>& libraryIds) {
    ClassRecord cls;
    std::size_t start = pos_;
    cls.objectId = I32();
    if (cls.objectId == 0) Fail(start, "object id 0");
    cls.name = String();
    start = pos_;
    std::int32_t count = I32();
    // Each member takes at least four bytes (name length, binary type, primitive type, value),
    // so a count the rest of the input cannot hold is refused before anything is allocated.
    if (count < 0 || static_cast<std::size_t>(count) > Left() / 4) {
      Fail(start, "member count " + std::to_string(count) + " does not fit the data");
    }
    // Sized once, before the loops. `names` holds views into the member strings, and growing the
    // vector later would move those strings and leave the views dangling.
    cls.members.resize(static_cast<std::size_t>(count));
    std::set<std::string_view> names;
    for (Member& m : cls.members) {
      std::size_t at = pos_;
      m.name = String();
      if (!names.insert(m.name).second) Fail(at, "duplicate member " + m.name);
    }
    for (Member& m : cls.members) {
      std::size_t at = pos_;
      std::uint8_t binaryType = U8();
      if (binaryType != static_cast<std::uint8_t>(BinaryType::Primitive)) {
        Fail(at, "member " + m.name + " has binary type " + std::to_string(binaryType) +
                     ", only primitives are supported");
      }
    }
    for (Member& m : cls.members) {
      std::size_t at = pos_;
      auto type = static_cast<PrimitiveType>(U8());
      if (!IsSupported(type)) {
        Fail(at, "member " + m.name + " has unsupported primitive type " +
                     std::to_string(static_cast<int>(type)));
      }
      m.type = type;
    }
    start = pos_;
    cls.libraryId = I32();
    if (!libraryIds.count(cls.libraryId)) {
      Fail(start, "class " + cls.name + " names unknown library " + std::to_string(cls.libraryId));
    }
    // Values carry no tag or length of their own; the types stored above are the only guide to how
    // many bytes each one takes.
    for (Member& m : cls.members) m.value = Value(m.type);
    return cls;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

// Only Failure is turned into an error text; other exceptions, such as a failed allocation, pass
// through to the caller. The returned Message owns its strings, so the input may be released
// afterwards.
ReadResult ReadMessage(std::span<const std::uint8_t> bytes) {
  ReadResult result;
  if (bytes.empty()) {
    result.error = "nrbf: empty input";
    return result;
  }
  try {
    result.message = Reader(bytes).ReadAll();
  } catch (const Failure& f) {
    result.message = Message{};
    result.error = "nrbf: offset " + std::to_string(f.offset) + ": " + f.what;
  }
  return result;
}

}  // namespace engine::nrbf
