#include "engine/backend/SdlWindowContext.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
// CPU time of the whole process (every thread, a software GL driver's too), seconds.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
}  // namespace

std::unique_ptr<SdlWindowContext> SdlWindowContext::Create(const WindowOptions& o,
                                                           std::string* error) {
  auto fail = [&](const std::string& msg) -> std::unique_ptr<SdlWindowContext> {
    if (error) *error = "sdl: " + msg + ": " + SDL_GetError();
    return nullptr;
  };
  // Fingers come in as finger events only; no synthetic mouse copies.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start video");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<SdlWindowContext> ctx(new SdlWindowContext());
  ctx->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  o.width, o.height, flags);
  if (!ctx->window_) return fail("cannot open a window");
  // 4.3 where the driver has it, so compute programs run in the window's context; 3.3 otherwise.
  for (int version : {43, 33}) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, version / 10);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, version % 10);
    ctx->gl_ = SDL_GL_CreateContext(ctx->window_);
    if (ctx->gl_) break;
  }
  if (!ctx->gl_) return fail("cannot create an OpenGL 3.3 core context");
  SDL_GL_MakeCurrent(ctx->window_, ctx->gl_);
  ctx->vsyncActive_ = false;
  if (o.vsync) {
    // Adaptive vsync first (tears instead of stalling on a late frame), then plain vsync.
    ctx->vsyncActive_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  ctx->maxFps_ = o.maxFps;
  ctx->RefreshSize();
  ctx->lastPresent_ = SDL_GetPerformanceCounter();
  ctx->lastCpu_ = ProcessCpuSeconds();
  return ctx;
}

std::string SdlWindowContext::WhyNoDisplay() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return std::string("no video driver starts (") + SDL_GetError() + ")";
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (driver != "offscreen" && driver != "dummy") return {};
  // Asked for by name (tests, capture tools): the caller knows nobody is watching.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  std::string list = asked ? asked : "";
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    if (SDL_strcasecmp(list.substr(start, end - start).c_str(), driver.c_str()) == 0) return {};
    start = end + 1;
  }
  return "SDL fell back to its \"" + driver + "\" video driver, whose windows nobody sees";
}

void SdlWindowContext::AttachToRuntime() {
  DetachFromRuntime();
  Runtime::Instance().AddHook(Runtime::Phase::PollInput, this, [this] {
    if (!PumpEvents()) Runtime::Instance().RequestQuit();
  });
  attached_ = true;
}

void SdlWindowContext::DetachFromRuntime() {
  if (!attached_) return;
  Runtime::Instance().RemoveHook(Runtime::Phase::PollInput, this);
  attached_ = false;
}

SdlWindowContext::~SdlWindowContext() {
  DetachFromRuntime();
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindowContext::MakeCurrent() { SDL_GL_MakeCurrent(window_, gl_); }

void SdlWindowContext::RefreshSize() {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
  input_.SetSizes(w, h, drawableW_, drawableH_);
}

void SdlWindowContext::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(window_, title.c_str());
}

bool SdlWindowContext::PumpEvents() {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                      e.window.event == SDL_WINDOWEVENT_RESIZED))
      RefreshSize();
    if (input_.Handle(e)) open = false;
  }
  input_.EndEvents();
  return open;
}

void SdlWindowContext::Present() {
  SDL_GL_SwapWindow(window_);
  const double cpu = ProcessCpuSeconds();
  if (maxFps_ > 0.0f) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    // A frame lasts at least 1 / maxFps, and at least as long as the CPU time it took: a
    // software renderer drawing on many threads then still averages one core at most.
    const double frame = std::max(1.0 / static_cast<double>(maxFps_), cpu - lastCpu_);
    double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastPresent_) / freq;
    if (elapsed < frame) SDL_Delay(static_cast<Uint32>(std::ceil((frame - elapsed) * 1000.0)));
  }
  lastPresent_ = SDL_GetPerformanceCounter();
  lastCpu_ = cpu;
}

}  // namespace engine
