#pragma once
// A structured GPU buffer: `count` records of `stride` bytes, read and written by compute
// programs. Made and released on the main thread, with compute available
// (ComputeDevice::supportsComputeShaders).
#include <cstddef>
#include <vector>

namespace engine {

class ComputeBuffer {
 public:
  ComputeBuffer(int count, int stride);
  ~ComputeBuffer() { Release(); }
  ComputeBuffer(const ComputeBuffer&) = delete;
  ComputeBuffer& operator=(const ComputeBuffer&) = delete;

  int count() const { return count_; }
  int stride() const { return stride_; }
  size_t bytes() const { return static_cast<size_t>(count_) * static_cast<size_t>(stride_); }
  // False once released, or when no GL buffer could be made.
  bool valid() const { return id_ != 0; }
  unsigned id() const { return id_; }

  // Fills the buffer from the start with at most bytes() bytes.
  void SetData(const void* data, size_t bytes);
  template <class T> void SetData(const std::vector<T>& records) {
    SetData(records.data(), records.size() * sizeof(T));
  }
  // Copies the buffer out (waiting for the GPU); false when it cannot be read.
  bool GetData(void* out, size_t bytes) const;
  template <class T> bool GetData(std::vector<T>& records) const {
    return GetData(records.data(), records.size() * sizeof(T));
  }
  void Release();

 private:
  int count_, stride_;
  unsigned id_ = 0;
};

}  // namespace engine
