/*
 * Keeps one generator state for the whole program and turns its 32-bit output into uniform
 * integers. Fill sets the state from a seed, Next advances it and Range draws from Next, so equal
 * seeds and equal calls give equal numbers.
 */
#include "splines/SplineRandom.h"

#include <random>

namespace Tarnwick {

namespace {

struct State {
  std::uint32_t s[4];
  std::uint64_t seed;
};

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The mixing is one-to-one on its counter and the two calls see different counters, so a and b
// differ and the state cannot become all zero, which Next could not leave.
void Fill(State& st, std::uint64_t seed) {
  st.seed = seed;
  std::uint64_t x = seed;
  const std::uint64_t a = SplitMix(x), b = SplitMix(x);
  st.s[0] = static_cast<std::uint32_t>(a);
  st.s[1] = static_cast<std::uint32_t>(a >> 32);
  st.s[2] = static_cast<std::uint32_t>(b);
  st.s[3] = static_cast<std::uint32_t>(b >> 32);
}

State& Shared() {
  static State st = [] {
    State s{};
    std::random_device device;
    Fill(s, (static_cast<std::uint64_t>(device()) << 32) | device());
    return s;
  }();
  return st;
}

// k must lie in 1 to 31; a shift by 32 is undefined.
std::uint32_t Rotl(std::uint32_t v, int k) { return (v << k) | (v >> (32 - k)); }

}  // namespace

void SplineRandom::Seed(std::uint64_t seed) { Fill(Shared(), seed); }

std::uint64_t SplineRandom::CurrentSeed() { return Shared().seed; }

std::uint32_t SplineRandom::Next() {
  std::uint32_t* s = Shared().s;
  const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int SplineRandom::Range(int n) {
  if (n <= 1) return 0;
  const std::uint32_t range = static_cast<std::uint32_t>(n);
  std::uint64_t m = static_cast<std::uint64_t>(Next()) * range;
  auto low = static_cast<std::uint32_t>(m);
  if (low < range) {
    // With n = 3 the threshold is 2^32 mod 3 = 1, so only low = 0 is drawn again.
    const std::uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(Next()) * range;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(m >> 32);
}

}  // namespace Tarnwick
