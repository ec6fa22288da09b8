#pragma once
// A compute program asset: GLSL compute source under assets/resources/ (NAME.comp), built for the
// current context on first dispatch. Integers and buffers are bound by name, as the program's
// uniforms and shader storage blocks; they are kept until changed and applied at each dispatch.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FileError.h"
#include "engine/core/Object.h"
#include "engine/gpu/ComputeBuffer.h"

namespace engine {

class ComputeShader : public Object {
 public:
  explicit ComputeShader(std::string glslSource = {});
  ~ComputeShader() override;

  // The program "resources/NAME.comp" of the assets, or none (with `error`, logged when null)
  // when it is missing.
  static std::shared_ptr<ComputeShader> LoadResource(const std::string& name,
                                                     FileError* error = nullptr);

  const std::string& source() const { return source_; }
  // Index of a kernel: a program holds one, "main", at index 0; -1 for any other name.
  int FindKernel(const std::string& name) const { return name == "main" ? 0 : -1; }
  void SetInt(const std::string& name, int value);
  // Binds the buffer's storage; a buffer released before the dispatch binds nothing.
  void SetBuffer(int kernel, const std::string& name, const ComputeBuffer& buffer);
  // Runs the kernel over groupsX × groupsY × groupsZ work groups and waits for its writes. False
  // with `error` when there is no compute, the program does not build or a buffer is not bound.
  bool Dispatch(int kernel, int groupsX, int groupsY, int groupsZ, std::string* error = nullptr);

 private:
  std::string source_;
  std::vector<std::pair<std::string, int>> ints_;
  std::vector<std::pair<std::string, unsigned>> buffers_;  // GL buffer names, 0 when released
  unsigned program_ = 0;
  uintptr_t programContext_ = 0;  // the context program_ was built in
  std::string buildError_;        // sticky per context: the source does not change
};

}  // namespace engine
