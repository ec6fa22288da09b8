/*
 * Owns one GL storage buffer through its id, where 0 means no storage and turns uploads and reads
 * into no-ops or failures.
 */
#include "engine/gpu/ComputeBuffer.h"

#include <algorithm>

#include "engine/gpu/detail/GlCompute.h"

namespace engine {

ComputeBuffer::ComputeBuffer(int count, int stride)
    : count_(std::max(count, 0)), stride_(std::max(stride, 0)) {
  // A zero-sized storage buffer cannot be bound; keep one record's room.
  if (glcompute::EnsureContext(nullptr))
    id_ = glcompute::CreateBuffer(std::max<size_t>(bytes(), std::max(stride_, 4)));
}

void ComputeBuffer::SetData(const void* data, size_t n) {
  if (id_ && data && n) glcompute::Upload(id_, data, std::min(n, bytes()));
}

bool ComputeBuffer::GetData(void* out, size_t n) const {
  if (!id_) return false;
  if (n == 0) return true;
  // Unlike SetData, which truncates, an oversized read is refused whole.
  return n <= bytes() && glcompute::Download(id_, out, n);
}

void ComputeBuffer::Release() {
  glcompute::DeleteBuffer(id_);
  // Zeroing makes the destructor's second Release harmless.
  id_ = 0;
}

}  // namespace engine
