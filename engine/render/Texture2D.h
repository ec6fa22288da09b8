#pragma once
// RGBA8 texture asset kept in memory; the GL side uploads it on first use and again after
// Apply(). Rows run bottom to top (row 0 is v = 0), as GL samples them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FileError.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  static Color32 From(Color c);
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  friend bool operator==(Color32 x, Color32 y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
};

static_assert(sizeof(Color32) == 4, "uploaded as tightly packed RGBA8");

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture2D : public Object {
 public:
  // A width × height texture filled with opaque white; sizes below 1 become 1.
  Texture2D(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  bool mipmaps = true;

  // Out-of-range coordinates are clamped.
  Color32 GetPixel32(int x, int y) const;
  Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
  void SetPixel(int x, int y, Color c);
  void SetPixel32(int x, int y, Color32 c);
  void Fill(Color c);
  const std::vector<Color32>& pixels() const { return pixels_; }
  // Replaces all pixels; refused (false) unless there are exactly width × height of them.
  bool SetPixels32(std::vector<Color32> pixels);
  // Marks the pixels for upload.
  void Apply() { ++changeCount_; }
  uint64_t changeCount() const { return changeCount_; }

  // Decodes a PNG/JPEG/... file (rows are flipped to bottom-up). Returns false with `error`
  // filled (logged when null) and the texture unchanged when the file cannot be read.
  bool LoadImageFile(const std::string& path, FileError* error = nullptr);

 private:
  int width_, height_;
  std::vector<Color32> pixels_;
  uint64_t changeCount_ = 1;
};

}  // namespace engine
