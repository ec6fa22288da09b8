#pragma once
// The GL and EGL calls of engine/gpu, all in GlCompute.cpp. Main thread only. Every function
// works on the current context; EnsureContext makes one current when none is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine::glcompute {

// A current context that runs compute programs: the one already current, or (when none is) a
// surfaceless EGL context of our own. False with `error` when the current context is older than
// 4.3 or no context can be made.
bool EnsureContext(std::string* error);
// Identifies the current context (0 for none), so programs are rebuilt for a new context.
uintptr_t CurrentContextKey();
// GL_RENDERER of the context EnsureContext settles on, or "" without one.
std::string RendererName();

unsigned CreateBuffer(size_t bytes);
void DeleteBuffer(unsigned buffer);
// A live buffer of the current context.
bool IsBuffer(unsigned buffer);
void Upload(unsigned buffer, const void* data, size_t bytes);
// Waits for the GPU and copies the buffer's first `bytes` out.
bool Download(unsigned buffer, void* out, size_t bytes);

// Compiles and links a compute program; 0 with `error` holding the info log.
unsigned BuildProgram(const std::string& source, std::string* error);
void DeleteProgram(unsigned program);
// Binds the integers (uniforms) and storage buffers by name, runs groupsX × groupsY × groupsZ
// work groups and waits until their writes are visible to reads of the buffers.
bool Dispatch(unsigned program, const std::vector<std::pair<std::string, int>>& ints,
              const std::vector<std::pair<std::string, unsigned>>& buffers, int groupsX,
              int groupsY, int groupsZ, std::string* error);

// Whether the space-separated extension list names `name`.
bool HasExtension(const char* list, const char* name);

// The EGL display on Mesa's surfaceless platform (or the first EGL device), shared by
// every context of the process (initialise it before use; never terminate it); null with `why` set
// when there is none.
void* OpenHeadlessDisplay(std::string* why);

}  // namespace engine::glcompute
