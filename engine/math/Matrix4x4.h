/*
 * Holds a 4x4 float matrix as a plain value. Storage is indexed column first while operator()
 * takes row then column, so the two index orders are opposite. A default-constructed matrix is
 * already the identity, which identity() relies on and Zero() has to overwrite.
 */
#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Column-major 4x4 matrix (m[col][row]) acting on column vectors, as OpenGL expects.
struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 Zero() {
    Matrix4x4 r;
    for (auto& c : r.m)
      for (float& v : c) v = 0;
    return r;
  }
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 s);
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);

  // Swaps the indices to match the storage: (0, 3) is m[3][0], the x translation.
  float& operator()(int row, int col) { return m[col][row]; }
  float operator()(int row, int col) const { return m[col][row]; }

  Matrix4x4 inverse() const;  // general inverse; a singular matrix gives all zeros
  Matrix4x4 transpose() const;
  Vector3 MultiplyPoint(Vector3 p) const;     // with perspective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;  // affine
  Vector3 MultiplyVector(Vector3 v) const;    // ignores translation
  Vector4 operator*(Vector4 v) const;
  // The translation is the fourth column, elements 12 to 14 of data().
  Vector3 GetPosition() const { return {m[3][0], m[3][1], m[3][2]}; }
  // Points into this matrix, so it is valid only while the matrix lives.
  const float* data() const { return &m[0][0]; }

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
};

}  // namespace engine
