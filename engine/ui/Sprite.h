#pragma once
// A picture for an Image: a rectangle of a texture with optional nine-slice borders (pixels),
// which a sliced image keeps at their size while the middle stretches. The built-in shapes are
// generated in code (white, anti-aliased alpha), so panels and buttons need no image files.
// Depends on engine/render (Texture2D).
#include <memory>

#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class SpriteShape {
  None,         // no sprite: the image is a plain rectangle (or its texture)
  RoundedRect,  // nine-sliced, corner radius 30 px
  Circle,       // a disc filling the rectangle
  Arrow,        // an arrow pointing down
};

class Sprite : public Object {
 public:
  // A sprite over the whole of `texture` (kept alive by the sprite).
  explicit Sprite(std::shared_ptr<Texture2D> texture, Vector4 border = {});
  // A sprite over part of a texture someone else owns.
  Sprite(Texture2D* texture, Rect textureRect, Vector4 border = {});

  Texture2D* texture() const { return texture_.get(); }
  // Pixels of the texture, origin bottom-left.
  Rect textureRect() const { return rect_; }
  // Left, bottom, right, top (x, y, z, w), pixels.
  Vector4 border() const { return border_; }
  bool hasBorder() const {
    return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0;
  }

  // The shared sprite of a built-in shape, alive for the whole run; none for SpriteShape::None.
  static Sprite* Builtin(SpriteShape shape);

 private:
  std::shared_ptr<Texture2D> owned_;
  Ref<Texture2D> texture_;
  Rect rect_;
  Vector4 border_;
};

}  // namespace engine
