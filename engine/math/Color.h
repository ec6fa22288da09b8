/*
 * A plain RGBA value type with named constants and per-channel arithmetic. Operators treat alpha
 * like the other channels and clamp nothing, so results may leave 0..1.
 */
#pragma once
#include <cstdint>

#include "engine/math/Mathf.h"

namespace engine {

// RGBA colour, four 32-bit floats, nominally 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // Not pure (1, 1, 0): green is 235/255 and blue 4/255.
  static constexpr Color yellow() { return {1, 0.921568632f, 0.0156862754f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  // 0xRRGGBB or 0xRRGGBBAA style helper for content.
  static constexpr Color FromRGB(uint32_t rgb, float a = 1.0f) {
    // Only the low 24 bits are read and alpha comes from `a`: 0xFF8000 gives (1, 0.502, 0, 1) by
    // default.
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
  }
  static Color Lerp(Color x, Color y, float t) {
    // Keeps t in 0..1, so the blend never runs past either colour.
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Scales alpha too; follow with WithAlpha to dim a colour at fixed opacity.
  friend constexpr Color operator*(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
  }
  friend constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
  }
  friend constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
  }
  friend constexpr bool operator==(Color x, Color y) {
    // Exact float comparison, with no tolerance for rounding.
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
  friend constexpr bool operator!=(Color x, Color y) { return !(x == y); }
};

}  // namespace engine
