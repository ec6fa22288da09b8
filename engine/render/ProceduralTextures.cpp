/*
 * Builds small textures pixel by pixel. White() keeps one texture in a function static, while the
 * other builders hand a new one to the caller. SoftDot and SoftLine measure from pixel centres and
 * turn the distance into alpha through Smooth.
 */
#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>

namespace engine::ProceduralTextures {

namespace {
float Smooth(float t) {
  // Clamping lets callers pass values outside 0 to 1, such as the corners of SoftDot, which become
  // fully clear.
  t = Mathf::Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}
}  // namespace

Texture2D* White() {
  static std::unique_ptr<Texture2D> white = [] {
    auto t = std::make_unique<Texture2D>(1, 1);
    t->name = "White";
    return t;
  }();
  return white.get();
}

std::unique_ptr<Texture2D> Solid(Color c, int size) {
  auto t = std::make_unique<Texture2D>(size, size);
  t->Fill(c);
  t->name = "Solid";
  return t;
}

std::unique_ptr<Texture2D> Checker(int size, int cells, Color a, Color b) {
  auto t = std::make_unique<Texture2D>(size, size);
  t->name = "Checker";
  t->filterMode = FilterMode::Point;
  // Whole pixels per cell: size 10 with 3 cells gives 3, leaving a one-pixel fourth cell. The two
  // max calls prevent division by zero here and below.
  int cell = std::max(1, t->width() / std::max(1, cells));
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x) t->SetPixel(x, y, ((x / cell + y / cell) % 2) ? b : a);
  return t;
}

std::unique_ptr<Texture2D> SoftDot(int size) {
  auto t = std::make_unique<Texture2D>(size, size);
  t->name = "SoftDot";
  t->wrapMode = TextureWrapMode::Clamp;
  float half = static_cast<float>(t->width()) * 0.5f;
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x) {
      float dx = (static_cast<float>(x) + 0.5f - half) / half,
            dy = (static_cast<float>(y) + 0.5f - half) / half;
      float a = 1.0f - Smooth(std::sqrt(dx * dx + dy * dy));
      t->SetPixel(x, y, {1, 1, 1, a});
    }
  return t;
}

std::unique_ptr<Texture2D> SoftLine(int width, int height) {
  auto t = std::make_unique<Texture2D>(width, height);
  t->name = "SoftLine";
  for (int y = 0; y < t->height(); ++y) {
    float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(t->height());
    // Alpha stays 1 over the middle 60 percent; at v = 0.9 the argument is (0.8 - 0.6) / 0.4 =
    // 0.5, giving alpha 0.5.
    float a = 1.0f - Smooth((std::fabs(v - 0.5f) * 2.0f - 0.6f) / 0.4f);
    for (int x = 0; x < t->width(); ++x) t->SetPixel(x, y, {1, 1, 1, a});
  }
  return t;
}

}  // namespace engine::ProceduralTextures
