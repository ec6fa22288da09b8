/*
 * Converts between WAV bytes and mono 16-bit samples. FromWav first walks all chunks, remembering
 * the format fields and where the sample data lies, and only then validates and decodes, so the
 * two chunks may come in either order. ToWav writes a 44-byte header and the samples in a form
 * FromWav accepts. The helpers build little-endian values byte by byte, whatever the host's byte
 * order or alignment.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>

namespace engine {

namespace {

std::uint32_t U32(const std::uint8_t* p) {
  // The top byte is made unsigned first: as a promoted int, 0x80 or more shifted by 24 would not
  // fit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// The array type admits only four characters plus the terminating zero, which is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Returns null so that a failing check can report and leave in one statement; `error` may be null.
std::shared_ptr<AudioClip> Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes,
                                              std::string* error) {
  const std::uint8_t* d = bytes.data();
  const size_t n = bytes.size();
  if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
    return Fail(error, "not a RIFF WAVE file");
  int channels = 0, rate = 0, bits = 0;
  const std::uint8_t* data = nullptr;
  size_t dataSize = 0;
  // Chunks: id, size, body padded to an even length. Unknown chunks are skipped.
  for (size_t at = 12; at + 8 <= n;) {
    const std::uint32_t size = U32(d + at + 4);
    // The loop condition guarantees n - at >= 8, so the subtraction cannot wrap, whereas adding an
    // arbitrary size to `at` could where size_t is 32 bits.
    if (size > n - at - 8)
      return Fail(error, "chunk at byte " + std::to_string(at) + " runs past the end");
    const std::uint8_t* body = d + at + 8;
    if (std::memcmp(d + at, "fmt ", 4) == 0) {
      if (size < 16) return Fail(error, "the format chunk is too short");
      if (U16(body) != 1)
        return Fail(error, "only PCM samples are read (format " + std::to_string(U16(body)) + ")");
      channels = U16(body + 2);
      // A value above the int range turns negative here and is refused by the rate check below.
      rate = static_cast<int>(U32(body + 4));
      bits = U16(body + 14);
    } else if (std::memcmp(d + at, "data", 4) == 0) {
      data = body;
      dataSize = size;
    }
    // A 5-byte body advances 8 + 5 + 1 = 14 bytes. A missing pad byte at the very end is harmless,
    // as the loop just stops.
    at += 8 + size + (size & 1);
  }
  if (!channels) return Fail(error, "no format chunk");
  if (!data) return Fail(error, "no data chunk");
  if (channels != 1 && channels != 2)
    return Fail(error, std::to_string(channels) + " channels (1 or 2 are read)");
  if (bits != 8 && bits != 16)
    return Fail(error, std::to_string(bits) + "-bit samples (8 or 16 are read)");
  if (rate < 1000 || rate > 192000)
    return Fail(error, "sample rate " + std::to_string(rate) + " is out of range");

  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate = rate;
  const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
  // Rounds down, so a trailing partial frame is dropped: 7 bytes of 16-bit stereo, at 4 bytes a
  // frame, give one frame.
  const size_t frames = dataSize / frameBytes;
  clip->samples.reserve(frames);
  for (size_t f = 0; f < frames; ++f) {
    int sum = 0;
    for (int c = 0; c < channels; ++c) {
      const std::uint8_t* s = data + f * frameBytes + c * (bits / 8);
      // 8-bit WAV samples are unsigned around 128, so 0 becomes -32768 and 255 becomes 32512;
      // 16-bit ones are already signed.
      sum += bits == 8 ? (static_cast<int>(s[0]) - 128) * 256 : static_cast<std::int16_t>(U16(s));
    }
    // The mean of two 16-bit values always fits in 16 bits; the division truncates toward zero.
    clip->samples.push_back(static_cast<std::int16_t>(sum / channels));
  }
  return clip;
}

std::vector<std::uint8_t> AudioClip::ToWav() const {
  std::vector<std::uint8_t> out;
  const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  out.reserve(44 + dataSize);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the
  // samples.
  Put32(out, 36 + dataSize);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<std::uint32_t>(sampleRate));
  // Bytes a second, then bytes a frame (2) and bits a sample (16). These must agree with the mono
  // 16-bit format above.
  Put32(out, static_cast<std::uint32_t>(sampleRate * 2));
  Put16(out, 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataSize);
  for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace engine
