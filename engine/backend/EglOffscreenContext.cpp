/*
 * Creates an OpenGL context without a window and a framebuffer of renderbuffers to draw into.
 * Create goes from display to API, config, context and finally render targets, and stops at the
 * first failure with a null result and a message. Once the object holds the context, its
 * destructor does the cleanup, also when the last check fails. GL calls act on the thread's
 * current context, so Resize and the destructor make this one current first.
 */
#include "engine/backend/EglOffscreenContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/gpu/detail/GlCompute.h"

namespace engine {

namespace {

// EGL's headers list error codes in hex, so 12288 is shown as 0x3000.
std::string Hex(EGLint e) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%04x", static_cast<unsigned>(e));
  return buf;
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
  EGLDisplay display = glcompute::OpenHeadlessDisplay(&why);
  if (display == EGL_NO_DISPLAY) return fail(why);
  EGLint major = 0, minor = 0;
  // Initialising a display that is already initialised has no effect beyond reporting its version,
  // so sharing it is fine.
  if (!eglInitialize(display, &major, &minor))
    return fail("eglInitialize failed, error " + Hex(eglGetError()));
  const char* ext = eglQueryString(display, EGL_EXTENSIONS);
  // Needed because eglMakeCurrent below is given no draw or read surface.
  if (!glcompute::HasExtension(ext, "EGL_KHR_surfaceless_context")) {
    return fail("display lacks EGL_KHR_surfaceless_context");
  }
  // The bound API is per-thread state and starts as OpenGL ES; without this call eglCreateContext
  // would not make a desktop context.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    return fail("desktop OpenGL is not available through EGL");
  }
  EGLConfig config = EGL_NO_CONFIG_KHR;
  // Either extension allows a context without a config; otherwise one that can render desktop GL
  // has to be chosen.
  if (!glcompute::HasExtension(ext, "EGL_KHR_no_config_context") &&
      !glcompute::HasExtension(ext, "EGL_MESA_configless_context")) {
    const EGLint want[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                           EGL_NONE};
    EGLint n = 0;
    if (!eglChooseConfig(display, want, &config, 1, &n) || n < 1) {
      return fail("no GL-capable EGL config");
    }
  }
  // 4.3 where the driver has it, so compute programs run on this context too; 3.3 otherwise.
  EGLContext context = EGL_NO_CONTEXT;
  // The first version that succeeds wins. 43 splits into major 43 / 10 = 4 and minor 43 % 10 = 3.
  for (EGLint version : {43, 33}) {
    const EGLint attrs[] = {EGL_CONTEXT_MAJOR_VERSION,
                            version / 10,
                            EGL_CONTEXT_MINOR_VERSION,
                            version % 10,
                            EGL_CONTEXT_OPENGL_PROFILE_MASK,
                            EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                            EGL_NONE};
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, attrs);
    if (context != EGL_NO_CONTEXT) break;
  }
  if (context == EGL_NO_CONTEXT) {
    EGLint e = eglGetError();
    return fail("cannot create an OpenGL 3.3 core context, error " + Hex(e));
  }
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    // Read before eglDestroyContext, since eglGetError reports only the most recent EGL call.
    EGLint e = eglGetError();
    eglDestroyContext(display, context);
    return fail("eglMakeCurrent failed, error " + Hex(e));
  }
  // From here the object owns the context, so the early return below also releases it and the
  // targets.
  std::unique_ptr<EglOffscreenContext> ctx(new EglOffscreenContext());
  ctx->display_ = display;
  ctx->context_ = context;
  // At least one pixel each way: a framebuffer with a zero-sized attachment is not complete.
  ctx->width_ = std::max(width, 1);
  ctx->height_ = std::max(height, 1);
  ctx->AllocateTargets();
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    return fail("offscreen framebuffer incomplete");
  return ctx;
}

// Object names are generated once, and later calls only replace their storage, so framebuffer()
// keeps its value across Resize. Leaves the framebuffer bound, which the completeness check in
// Create relies on.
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
  // The names belong to this context, so it must be current while they are deleted.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
  if (fbo_) {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
  }
  // Released first, because EGL puts off destroying a context that is still current. Afterwards
  // the thread has no current context, so other GL users must make theirs current again.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
}

void EglOffscreenContext::MakeCurrent() {
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

// There is no surface to swap; this waits until all issued drawing has finished.
void EglOffscreenContext::Present() { glFinish(); }

}  // namespace engine
