/*
 * Copies a drawn frame from OpenGL into a top-down RGBA8 image, which can be sampled by pixel or
 * saved as a PNG, and reports the driver's name. ReadPixels takes the size and framebuffer from
 * the concrete context's virtual methods but does not call MakeCurrent, so that context must
 * already be current. It leaves the framebuffer bound for reading.
 */
#include "engine/backend/GraphicsContext.h"

#include <stb/stb_image_write.h>

#include "engine/backend/GL.h"

namespace engine {

Color FrameImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  const uint8_t* p =
      &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool FrameImage::WritePng(const std::string& path, std::string* error) const {
  // stb gets only a pointer, a size and a stride, so a buffer that doesn't match them must be
  // stopped here.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    if (error) *error = "png: " + path + ": empty image";
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    if (error) *error = "png: " + path + ": cannot write the file";
    return false;
  }
  return true;
}

std::string GraphicsContext::deviceName() const {
  // glGetString gives null on failure, and a std::string can't be built from null.
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(r ? r : "?") + " | " + (v ? v : "?");
}

FrameImage GraphicsContext::ReadPixels() const {
  FrameImage img;
  img.width = width();
  img.height = height();
  img.rgba.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  // GL rows run bottom-up; images top-down.
  const size_t row = static_cast<size_t>(img.width) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from the outside in: with height 5, rows 0 and 4, then 1 and 3, trade places and
  // row 2 stays.
  for (int y = 0; y < img.height / 2; ++y) {
    uint8_t* a = &img.rgba[static_cast<size_t>(y) * row];
    uint8_t* b = &img.rgba[static_cast<size_t>(img.height - 1 - y) * row];
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  return img;
}

}  // namespace engine
