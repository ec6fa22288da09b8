// The browser build's engine/gpu: WebGL 2 has no compute programs, so there is never a context
// that runs them. Every query says so, and the deformation falls back to its CPU back-end as it
// does for a missing kernel.
#include "engine/gpu/detail/GlCompute.h"

namespace engine::glcompute {

namespace {
constexpr const char* kNoCompute = "gpu: WebGL 2 in the browser has no compute programs";
}

bool EnsureContext(std::string* error) {
  if (error) *error = kNoCompute;
  return false;
}

uintptr_t CurrentContextKey() { return 0; }

std::string RendererName() { return {}; }

unsigned CreateBuffer(size_t) { return 0; }

void DeleteBuffer(unsigned) {}

bool IsBuffer(unsigned) { return false; }

void Upload(unsigned, const void*, size_t) {}

bool Download(unsigned, void*, size_t) { return false; }

unsigned BuildProgram(const std::string&, std::string* error) {
  if (error) *error = kNoCompute;
  return 0;
}

void DeleteProgram(unsigned) {}

bool Dispatch(unsigned, const std::vector<std::pair<std::string, int>>&,
              const std::vector<std::pair<std::string, unsigned>>&, int, int, int,
              std::string* error) {
  if (error) *error = kNoCompute;
  return false;
}

}  // namespace engine::glcompute
