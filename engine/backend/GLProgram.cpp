/*
 * Builds a GLSL program from a vertex and a fragment source and looks up its uniforms by name.
 * Build compiles both stages, links them and releases the shader objects on every path; a failed
 * link also resets the program to 0. Location asks the driver once per name and answers from the
 * map afterwards.
 */
#include "engine/backend/GLProgram.h"

#include <vector>

namespace engine {

namespace {
// The compiler's or linker's message about a shader or program.
template <class GetParameter, class GetLog>
std::string InfoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
  GLint len = 0;
  getParameter(object, GL_INFO_LOG_LENGTH, &len);
  // Zero-filled and at least one byte long, so an object without a log yields an empty string.
  std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
  getLog(object, len, nullptr, log.data());
  return log.data();
}

GLuint Compile(GLenum type, const char* src, std::string* error) {
  GLuint s = glCreateShader(type);
  // GL joins the two strings; the header comes first because #version must precede all other code.
  const char* parts[] = {kShaderHeader, src};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    if (error)
      *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " +
               InfoLog(s, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GLProgram::~GLProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GLProgram::Build(const char* vs, const char* fs, std::string* error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, v);
  glAttachShader(program_, f);
  glLinkProgram(program_);
  // Attached shaders are only marked here and go when the program is deleted.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    if (error) *error = "link: " + InfoLog(program_, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(program_);
    program_ = 0;
    return false;
  }
  return true;
}

GLint GLProgram::Location(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  GLint loc = glGetUniformLocation(program_, name);
  // Unknown names are cached as -1 too, and glUniform calls silently ignore that location.
  locations_.emplace(name, loc);
  return loc;
}

}  // namespace engine
