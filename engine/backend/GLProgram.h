#pragma once
// A linked GLSL program with cached uniform locations. GL code only (engine/backend).
#include <string>
#include <unordered_map>

#include "engine/backend/GL.h"

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"

namespace engine {

class GLProgram {
 public:
  GLProgram() = default;
  GLProgram(const GLProgram&) = delete;
  GLProgram& operator=(const GLProgram&) = delete;
  ~GLProgram();
  // Compiles and links sources without a #version line (kShaderHeader goes first); returns
  // false with `error` holding the GL info log.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
  GLuint id() const { return program_; }
  void Use() const { glUseProgram(program_); }
  GLint Location(const char* name);
  void Set(const char* name, int v) { glUniform1i(Location(name), v); }
  void Set(const char* name, float v) { glUniform1f(Location(name), v); }
  void Set(const char* name, Vector3 v) { glUniform3f(Location(name), v.x, v.y, v.z); }
  void Set(const char* name, Color c) { glUniform4f(Location(name), c.r, c.g, c.b, c.a); }
  void Set(const char* name, float x, float y, float z, float w) {
    glUniform4f(Location(name), x, y, z, w);
  }
  void Set(const char* name, const Matrix4x4& m) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, m.data());
  }

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine
