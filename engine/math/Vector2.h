/*
 * Supplies a two-float vector as a small value type with inline arithmetic. The functions return
 * new values, apart from the compound assignments and Normalize(), which change the vector in
 * place. Two kinds of equality exist side by side: the operators allow a small tolerance, and
 * ExactlyEquals compares the components as they are.
 */
#pragma once
#include <cmath>
#include <functional>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 right() { return {1, 0}; }

  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(x * x + y * y); }
  Vector2 normalized() const {
    float m = magnitude();
    // A vector too short to give a reliable direction becomes zero instead of being divided by a
    // tiny length.
    return m > Mathf::kNormalizeEpsilon ? Vector2{x / m, y / m} : Vector2{};
  }
  void Normalize() { *this = normalized(); }
  // Any index other than 0 selects y; there is no range check.
  float& operator[](int i) { return i == 0 ? x : y; }
  float operator[](int i) const { return i == 0 ? x : y; }

  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
  }
  // Multiplies component by component, unlike Dot, which sums the products.
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  // t outside 0..1 extrapolates: from 0 to 10, t = 2 gives 20.
  static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  // Works per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2). fmin
  // ignores a NaN when the other value is a number.
  static Vector2 Min(Vector2 a, Vector2 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
  static Vector2 Max(Vector2 a, Vector2 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
  friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
  Vector2& operator+=(Vector2 b) {
    x += b.x;
    y += b.y;
    return *this;
  }
  Vector2& operator-=(Vector2 b) {
    x -= b.x;
    y -= b.y;
    return *this;
  }
  Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  Vector2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }
  // Point equality: squared distance below the single-precision square of 1e-5.
  friend bool operator==(Vector2 a, Vector2 b) {
    // A tolerance isn't transitive: a may equal b and b equal c while a differs from c, so this
    // doesn't suit hashing or ordering.
    return (a - b).sqrMagnitude() < Mathf::kSqrPointEpsilon;
  }
  friend bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }
  // Exact component equality, for containers and tests that need it.
  bool ExactlyEquals(Vector2 b) const { return x == b.x && y == b.y; }
};

}  // namespace engine
