#pragma once
// Array2D: a dense rows x columns array, row-major. Scratch grids of the matching methods use it;
// Clear() keeps the storage so a method reused for every cast stops allocating after the first.
#include <cstddef>
#include <type_traits>
#include <vector>

namespace Orvane::GlyphRecognition {

template <class T> class Array2D {
 public:
  Array2D() = default;
  Array2D(int rows, int cols) { Resize(rows, cols); }

  // Reshapes to rows x cols with every element reset to T{}; keeps capacity.
  void Resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    data_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), T{});
  }
  // Reshapes without resetting the elements: callers overwrite every one before reading it.
  void ResizeUninitialized(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    const std::size_t need = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    if (data_.size() < need) data_.resize(need);
  }
  // Empty 0 x 0 array. Plain values keep their storage for the next call; anything that holds
  // resources (stroke matches) is released.
  void Clear() {
    rows_ = cols_ = 0;
    if constexpr (!std::is_trivially_destructible_v<T>) data_.clear();
  }

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  bool Empty() const { return rows_ == 0 || cols_ == 0; }

  T& operator()(int r, int c) { return data_[static_cast<std::size_t>(r) * cols_ + c]; }
  const T& operator()(int r, int c) const { return data_[static_cast<std::size_t>(r) * cols_ + c]; }
  T* Row(int r) { return data_.data() + static_cast<std::size_t>(r) * cols_; }
  const T* Row(int r) const { return data_.data() + static_cast<std::size_t>(r) * cols_; }

 private:
  int rows_ = 0, cols_ = 0;
  std::vector<T> data_;
};

}  // namespace Orvane::GlyphRecognition
