/*
 * Wraps a texture, or part of one, as a sprite and draws the built-in shapes on the CPU. Builtin
 * looks in a cache shared by the whole program; on a miss MakeBuiltin passes an inside test for
 * the shape to Rasterise, which turns coverage into alpha, and the new sprite shares ownership of
 * that texture.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

// owned_ is declared before texture_ and so is initialised first; texture_ reads it, so that order
// must stay. A null texture leaves the rectangle at its default.
Sprite::Sprite(std::shared_ptr<Texture2D> texture, Vector4 border)
    : owned_(std::move(texture)), texture_(owned_.get()), border_(border) {
  if (owned_)
    rect_ = {0, 0, static_cast<float>(owned_->width()), static_cast<float>(owned_->height())};
  name = "Sprite";
}

Sprite::Sprite(Texture2D* texture, Rect textureRect, Vector4 border)
    : texture_(texture), rect_(textureRect), border_(border) {
  name = "Sprite";
}

namespace {

// White texture whose alpha is the share of 4 × 4 samples per pixel inside the shape.
std::shared_ptr<Texture2D> Rasterise(int w, int h,
                                     const std::function<bool(float, float)>& inside) {
  auto tex = std::make_shared<Texture2D>(w, h);
  tex->name = "UiShape";
  tex->filterMode = FilterMode::Bilinear;
  tex->wrapMode = TextureWrapMode::Clamp;
  tex->mipmaps = false;
  std::vector<Color32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f,
                     static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f))
            ++hits;
      // Coverage is rounded to the nearest alpha step: 8 of 16 samples give 127.5, stored as 128.
      px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          Color32{255, 255, 255, static_cast<uint8_t>(std::lround(hits * 255.0 / 16.0))};
    }
  tex->SetPixels32(std::move(px));
  tex->Apply();
  return tex;
}

std::unique_ptr<Sprite> MakeBuiltin(SpriteShape shape) {
  switch (shape) {
    case SpriteShape::RoundedRect: {
      constexpr float kSize = 64, kRadius = 30;
      auto tex = Rasterise(64, 64, [](float x, float y) {
        // Distance from the inner rectangle whose rounding is the corner radius.
        float dx = std::max(std::fabs(x - kSize / 2) - (kSize / 2 - kRadius), 0.0f);
        float dy = std::max(std::fabs(y - kSize / 2) - (kSize / 2 - kRadius), 0.0f);
        return dx * dx + dy * dy <= kRadius * kRadius;
      });
      // The 31-pixel borders hold the whole 30-pixel curve and leave 64 - 62 = 2 pixels in the
      // middle to stretch.
      return std::make_unique<Sprite>(tex, Vector4{31, 31, 31, 31});
    }
    case SpriteShape::Circle: {
      auto tex = Rasterise(128, 128, [](float x, float y) {
        float dx = x - 64, dy = y - 64;
        return dx * dx + dy * dy <= 63.5f * 63.5f;
      });
      return std::make_unique<Sprite>(tex);
    }
    case SpriteShape::Arrow: {
      auto tex = Rasterise(64, 64, [](float x, float y) {
        // Shaft in the upper half, a triangle head below it, tip at the bottom.
        if (y >= 28 && y <= 62 && std::fabs(x - 32) <= 9) return true;
        // Half the head's width grows from 0 at y = 2 towards 28 at y = 30; rows 28 to 30 also
        // belong to the shaft, so the two parts join without a gap.
        if (y >= 2 && y < 30) return std::fabs(x - 32) <= (y - 2) * (28.0f / 28.0f);
        return false;
      });
      return std::make_unique<Sprite>(tex);
    }
    case SpriteShape::None:
      break;
  }
  return nullptr;
}

}  // namespace

Sprite* Sprite::Builtin(SpriteShape shape) {
  // Never destroyed: graphics may ask for them until the very end.
  static auto* cache = new std::unique_ptr<Sprite>[4];
  int i = static_cast<int>(shape);
  // A new shape needs a larger array and limit here as well as a case in MakeBuiltin.
  if (i <= 0 || i >= 4) return nullptr;
  if (!cache[i] || !Object::IsAlive(cache[i].get())) cache[i] = MakeBuiltin(shape);
  return cache[i].get();
}

}  // namespace engine
