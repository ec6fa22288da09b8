/*
 * Keeps a texture's pixels in one row-major array whose length stays width × height. Edits to
 * pixels leave the change count alone, so callers batch them and then call Apply(); loading an
 * image does that itself.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <stb/stb_image.h>

namespace engine {

Color32 Color32::From(Color c) {
  // Adding 0.5 rounds to the nearest step instead of cutting off: 0.5 gives 127.5 + 0.5 = 128.
  // Clamping first keeps the result within a byte.
  auto q = [](float f) { return static_cast<uint8_t>(Mathf::Clamp01(f) * 255.0f + 0.5f); };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

// The sizes are declared before pixels_ and so initialised first, which lets the array use the
// corrected values.
Texture2D::Texture2D(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_),
              Color32{255, 255, 255, 255}) {
  name = "Texture2D";
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
  // Writes outside the texture are dropped, unlike reads, which take the nearest edge pixel.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void Texture2D::SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32::From(c)); }

void Texture2D::Fill(Color c) { std::fill(pixels_.begin(), pixels_.end(), Color32::From(c)); }

bool Texture2D::SetPixels32(std::vector<Color32> pixels) {
  if (pixels.size() != pixels_.size()) return false;
  pixels_ = std::move(pixels);
  return true;
}

bool Texture2D::LoadImageFile(const std::string& path, FileError* error) {
  int w = 0, h = 0, comp = 0;
  stbi_set_flip_vertically_on_load(1);
  // The final 4 makes stb deliver RGBA whatever channels the file has, which the copy into Color32
  // below relies on.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &comp, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    return ReportFileError(error, FileError(path, {}, why ? why : "unreadable"), "texture");
  }
  width_ = w;
  height_ = h;
  pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  std::copy(data, data + pixels_.size() * 4, reinterpret_cast<unsigned char*>(pixels_.data()));
  stbi_image_free(data);
  Apply();
  return true;
}

}  // namespace engine
