/*
 * Runs compute programs on whichever OpenGL context is current, or on a surfaceless EGL context
 * created once for the process. EnsureContext comes first, since the buffer and program functions
 * call GL without checking for a context. Buffers and programs are plain GL names, with 0 meaning
 * none. Failures come back as false or 0, with a message where the function takes an error string.
 */
#include "engine/gpu/detail/GlCompute.h"

#include <dlfcn.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>

namespace engine::glcompute {

namespace {

// A GLX context (an SDL window on X11) can only be current when libGL is already loaded; asking
// without loading it keeps machines without GLX working.
void* CurrentGlxContext() {
  // Looked up once and cached, including a failed lookup, so a libGL loaded after the first call
  // is not noticed.
  static void* (*get)() = [] {
    void* lib = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    // RTLD_NOLOAD returns a handle only if the library is already in the process.
    if (!lib) lib = dlopen("libGLX.so.0", RTLD_LAZY | RTLD_NOLOAD);
    return lib ? reinterpret_cast<void* (*)()>(dlsym(lib, "glXGetCurrentContext")) : nullptr;
  }();
  return get ? get() : nullptr;
}

// Our own context, made when compute is asked for with no context current.
struct OwnContext {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  std::string error;  // why it could not be made (sticky: we try once)
  bool tried = false;
};
OwnContext& Own() {
  static OwnContext own;
  return own;
}

bool MakeOwnContext(std::string* error) {
  OwnContext& own = Own();
  if (!own.tried) {
    // Set before the attempt, so a failure is remembered and later calls return the same error
    // without trying again.
    own.tried = true;
    std::string why;
    own.display = OpenHeadlessDisplay(&why);
    if (own.display == EGL_NO_DISPLAY) {
      own.error = "gpu: " + why;
    } else if (!eglInitialize(own.display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_API)) {
      own.error = "gpu: EGL cannot start desktop OpenGL";
    } else {
      const EGLint attrs[] = {EGL_CONTEXT_MAJOR_VERSION,
                              4,
                              EGL_CONTEXT_MINOR_VERSION,
                              3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK,
                              EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                              EGL_NONE};
      // No config is needed because the context is never given a surface to draw to.
      own.context = eglCreateContext(own.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attrs);
      if (own.context == EGL_NO_CONTEXT)
        own.error = "gpu: the driver has no OpenGL 4.3 core context";
    }
  }
  if (own.context == EGL_NO_CONTEXT) {
    if (error) *error = own.error;
    return false;
  }
  // Repeated on each call, since the context may exist but no longer be current.
  if (!eglMakeCurrent(own.display, EGL_NO_SURFACE, EGL_NO_SURFACE, own.context)) {
    if (error) *error = "gpu: cannot make the compute context current";
    return false;
  }
  return true;
}

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
          : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL's length includes the terminating zero, and is 0 when there is no log. At least one byte is
  // kept, and the loop below strips the terminator and trailing newlines.
  std::string log(static_cast<size_t>(length > 1 ? length : 1), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, log.data())
          : glGetShaderInfoLog(object, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

}  // namespace

bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  size_t n = std::strlen(name);
  // A match must be a whole word: "EGL_EXT_platform" inside "EGL_EXT_platform_device" is followed
  // by '_' and is passed over. The search then resumes after it.
  for (const char* p = list; (p = std::strstr(p, name)); p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

void* OpenHeadlessDisplay(std::string* why) {
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (HasExtension(client, "EGL_MESA_platform_surfaceless")) {
    // Having the extension does not guarantee a display, so a failure here falls through to the
    // device platform.
    EGLDisplay d =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d != EGL_NO_DISPLAY) return d;
  }
  // Some drivers only offer the device platform.
  if (HasExtension(client, "EGL_EXT_platform_device") &&
      HasExtension(client, "EGL_EXT_device_enumeration")) {
    EGLDeviceEXT devices[8];
    EGLint count = 0;
    if (eglQueryDevicesEXT(8, devices, &count) && count > 0) {
      EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_DEVICE_EXT, devices[0], nullptr);
      if (d != EGL_NO_DISPLAY) return d;
    }
  }
  if (why)
    *why = "no surfaceless or device EGL platform (client extensions: " +
           std::string(client ? client : "none") + ")";
  return EGL_NO_DISPLAY;
}

uintptr_t CurrentContextKey() {
  // EGL is asked first and GLX only when it has no current context. The key is the context handle
  // itself, so it tells contexts apart but says nothing about their version.
  if (EGLContext c = eglGetCurrentContext(); c != EGL_NO_CONTEXT)
    return reinterpret_cast<uintptr_t>(c);
  return reinterpret_cast<uintptr_t>(CurrentGlxContext());
}

bool EnsureContext(std::string* error) {
  if (CurrentContextKey() == 0) return MakeOwnContext(error);
  // The version is ten times major plus minor, so 4.3 reads as 43. An older context still passes
  // if it has the compute extension.
  if (epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_compute_shader")) return true;
  if (error)
    *error = "gpu: the current OpenGL context has no compute shaders (version " +
             std::to_string(epoxy_gl_version() / 10) + "." +
             std::to_string(epoxy_gl_version() % 10) + ")";
  return false;
}

std::string RendererName() {
  if (!EnsureContext(nullptr)) return {};
  const GLubyte* name = glGetString(GL_RENDERER);
  return name ? reinterpret_cast<const char*>(name) : "";
}

unsigned CreateBuffer(size_t bytes) {
  GLuint b = 0;
  glGenBuffers(1, &b);
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, b);
  // Null data reserves the storage without filling it, so the contents are undefined until an
  // upload or a dispatch writes them.
  glBufferData(GL_SHADER_STORAGE_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_DYNAMIC_COPY);
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
  return b;
}

void DeleteBuffer(unsigned buffer) {
  GLuint b = buffer;
  if (b) glDeleteBuffers(1, &b);
}

bool IsBuffer(unsigned buffer) { return buffer != 0 && glIsBuffer(buffer) == GL_TRUE; }

void Upload(unsigned buffer, const void* data, size_t bytes) {
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, buffer);
  glBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
}

// Mapping for reading makes GL finish earlier writes to the buffer first, which is where the wait
// happens. If mapping fails, `out` is left untouched.
bool Download(unsigned buffer, void* out, size_t bytes) {
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, buffer);
  const void* p = glMapBufferRange(GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                                   GL_MAP_READ_BIT);
  if (p) {
    std::memcpy(out, p, bytes);
    glUnmapBuffer(GL_SHADER_STORAGE_BUFFER);
  }
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
  return p != nullptr;
}

unsigned BuildProgram(const std::string& source, std::string* error) {
  GLuint shader = glCreateShader(GL_COMPUTE_SHADER);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    if (error) *error = "gpu: compute program does not compile: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, shader);
  glLinkProgram(program);
  // The program keeps the attached shader alive, so this only marks it to be freed along with the
  // program.
  glDeleteShader(shader);
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    if (error) *error = "gpu: compute program does not link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

void DeleteProgram(unsigned program) {
  if (program) glDeleteProgram(program);
}

bool Dispatch(unsigned program, const std::vector<std::pair<std::string, int>>& ints,
              const std::vector<std::pair<std::string, unsigned>>& buffers, int groupsX,
              int groupsY, int groupsZ, std::string* error) {
  while (glGetError() != GL_NO_ERROR) {
  }  // errors of earlier drawing are not ours
  glUseProgram(program);
  for (const auto& [name, value] : ints) {
    GLint at = glGetUniformLocation(program, name.c_str());
    // A location of -1 means the program has no active uniform of that name, perhaps because the
    // compiler dropped an unused one. It is skipped without an error, whereas a missing storage
    // block below fails the dispatch.
    if (at >= 0) glUniform1i(at, value);
  }
  GLuint binding = 0;
  for (const auto& [name, buffer] : buffers) {
    GLuint block = glGetProgramResourceIndex(program, GL_SHADER_STORAGE_BLOCK, name.c_str());
    if (block == GL_INVALID_INDEX) {
      if (error) *error = "gpu: the compute program has no buffer \"" + name + "\"";
      glUseProgram(0);
      return false;
    }
    // Binding points follow list order: the first buffer gets 0, the second 1. Block and buffer
    // are tied to the same point, overriding any binding written in the shader source.
    glShaderStorageBlockBinding(program, block, binding);
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, binding, buffer);
    ++binding;
  }
  glDispatchCompute(static_cast<GLuint>(groupsX), static_cast<GLuint>(groupsY),
                    static_cast<GLuint>(groupsZ));
  // Shader writes are not ordered with later reads by themselves. The storage bit covers later
  // dispatches, and the update bit covers mapping in Download and writes in Upload.
  glMemoryBarrier(GL_SHADER_STORAGE_BARRIER_BIT | GL_BUFFER_UPDATE_BARRIER_BIT);
  // Clears just the points used above, so no later program sees these buffers by accident.
  for (GLuint b = 0; b < binding; ++b) glBindBufferBase(GL_SHADER_STORAGE_BUFFER, b, 0);
  glUseProgram(0);
  // The queue was drained at the start, so an error found here was raised by this dispatch or its
  // bindings.
  GLenum e = glGetError();
  if (e != GL_NO_ERROR) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", e);
    if (error) *error = std::string("gpu: dispatch failed, GL error ") + code;
    return false;
  }
  return true;
}

}  // namespace engine::glcompute
