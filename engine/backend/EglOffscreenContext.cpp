#include "engine/backend/EglOffscreenContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {

namespace {

bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)); p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

std::string Hex(EGLint e) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%04x", static_cast<unsigned>(e));
  return buf;
}

EGLDisplay OpenDisplay(std::string* why) {
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (HasExtension(client, "EGL_MESA_platform_surfaceless")) {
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
  *why = "no surfaceless or device EGL platform (client extensions: " +
         std::string(client ? client : "none") + ")";
  return EGL_NO_DISPLAY;
}

}  // namespace

// The display is never terminated: EGL hands out one display per platform, shared by every
// context on it (the compute back-end's too), and eglTerminate would end them all. Mesa also
// leaks driver state when a display is terminated and its driver reloaded.
std::unique_ptr<EglOffscreenContext> EglOffscreenContext::Create(int width, int height,
                                                                 std::string* error) {
  auto fail = [&](const std::string& msg) -> std::unique_ptr<EglOffscreenContext> {
    if (error) *error = "egl: " + msg;
    return nullptr;
  };
  std::string why;
  EGLDisplay display = OpenDisplay(&why);
  if (display == EGL_NO_DISPLAY) return fail(why);
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor))
    return fail("eglInitialize failed, error " + Hex(eglGetError()));
  const char* ext = eglQueryString(display, EGL_EXTENSIONS);
  if (!HasExtension(ext, "EGL_KHR_surfaceless_context")) {
    return fail("display lacks EGL_KHR_surfaceless_context");
  }
  if (!eglBindAPI(EGL_OPENGL_API)) {
    return fail("desktop OpenGL is not available through EGL");
  }
  EGLConfig config = EGL_NO_CONFIG_KHR;
  if (!HasExtension(ext, "EGL_KHR_no_config_context") &&
      !HasExtension(ext, "EGL_MESA_configless_context")) {
    const EGLint want[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                           EGL_NONE};
    EGLint n = 0;
    if (!eglChooseConfig(display, want, &config, 1, &n) || n < 1) {
      return fail("no GL-capable EGL config");
    }
  }
  const EGLint attrs[] = {EGL_CONTEXT_MAJOR_VERSION,
                          3,
                          EGL_CONTEXT_MINOR_VERSION,
                          3,
                          EGL_CONTEXT_OPENGL_PROFILE_MASK,
                          EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                          EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attrs);
  if (context == EGL_NO_CONTEXT) {
    EGLint e = eglGetError();
    return fail("cannot create an OpenGL 3.3 core context, error " + Hex(e));
  }
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    EGLint e = eglGetError();
    eglDestroyContext(display, context);
    return fail("eglMakeCurrent failed, error " + Hex(e));
  }
  std::unique_ptr<EglOffscreenContext> ctx(new EglOffscreenContext());
  ctx->display_ = display;
  ctx->context_ = context;
  ctx->width_ = std::max(width, 1);
  ctx->height_ = std::max(height, 1);
  ctx->AllocateTargets();
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    return fail("offscreen framebuffer incomplete");
  return ctx;
}

void EglOffscreenContext::AllocateTargets() {
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

void EglOffscreenContext::Resize(int width, int height) {
  MakeCurrent();
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  AllocateTargets();
}

EglOffscreenContext::~EglOffscreenContext() {
  if (!display_) return;
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
  if (fbo_) {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
  }
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
}

void EglOffscreenContext::MakeCurrent() {
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

void EglOffscreenContext::Present() { glFinish(); }

}  // namespace engine
