/*
 * Keeps a compute program's source and named bindings on the CPU and touches GL only when
 * dispatching. Dispatch settles the context first, then builds the program if this context has
 * none, then checks the buffers and runs it. The program and its build error belong to one
 * context, so both are dropped when the context key changes.
 */
#include "engine/gpu/ComputeShader.h"

#include "engine/gpu/detail/GlCompute.h"
#include "engine/scene/AssetRegistry.h"

namespace engine {

ComputeShader::ComputeShader(std::string glslSource) : source_(std::move(glslSource)) {}

ComputeShader::~ComputeShader() {
  // Only free the program in the context that owns it.
  if (program_ && programContext_ == glcompute::CurrentContextKey())
    glcompute::DeleteProgram(program_);
}

std::shared_ptr<ComputeShader> ComputeShader::LoadResource(const std::string& name,
                                                           FileError* error) {
  // The loader is registered on first use, and one already registered for this type is kept.
  if (!AssetRegistry::HasLoader(typeid(ComputeShader))) {
    AssetRegistry::RegisterLoader<ComputeShader>(
        [](const std::string& path, FileError& err) -> std::shared_ptr<ComputeShader> {
          std::string text;
          if (!ReadTextFile(path, text, err)) return nullptr;
          return std::make_shared<ComputeShader>(std::move(text));
        });
  }
  return AssetRegistry::Load<ComputeShader>("resources/" + name + ".comp", error);
}

void ComputeShader::SetInt(const std::string& name, int value) {
  for (auto& [n, v] : ints_)
    if (n == name) {
      v = value;
      return;
    }
  ints_.emplace_back(name, value);
}

void ComputeShader::SetBuffer(int, const std::string& name, const ComputeBuffer& buffer) {
  for (auto& [n, b] : buffers_)
    if (n == name) {
      // Only the id is copied, so the buffer must outlive the dispatch, and setting the same name
      // again replaces the entry.
      b = buffer.id();
      return;
    }
  buffers_.emplace_back(name, buffer.id());
}

bool ComputeShader::Dispatch(int kernel, int groupsX, int groupsY, int groupsZ,
                             std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (kernel != 0) return fail("gpu: the compute program has no kernel " + std::to_string(kernel));
  if (!glcompute::EnsureContext(error)) return false;
  const uintptr_t context = glcompute::CurrentContextKey();
  if (context != programContext_) {
    program_ = 0;  // made in another context, which owns it
    buildError_.clear();
    programContext_ = context;
  }
  // A recorded error stops the same source from being compiled again on each dispatch.
  if (!program_ && buildError_.empty()) {
    program_ = glcompute::BuildProgram(source_, &buildError_);
    // An empty log would look like "not tried yet", so a failure always leaves some text.
    if (!program_ && buildError_.empty()) buildError_ = "gpu: the compute program does not build";
  }
  if (!program_) return fail(buildError_);
  // Checked before any GL state changes; id 0, from a buffer with no storage, fails here.
  for (const auto& [name, buffer] : buffers_)
    if (!glcompute::IsBuffer(buffer))
      return fail("gpu: buffer \"" + name + "\" has no GPU storage");
  return glcompute::Dispatch(program_, ints_, buffers_, groupsX, groupsY, groupsZ, error);
}

}  // namespace engine
