#pragma once
// A coloured rectangle, optionally textured by a sprite or a plain texture. Sliced images keep
// the sprite's borders at their size (panels, buttons); filled images show only `fillAmount` of
// themselves along one axis (progress bars).
// Depends on engine/ui (Graphic, Sprite).
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
 public:
  // The sprite drawn: the one set, else the built-in sprite of `shape`, else none.
  Sprite* sprite() const;
  void SetSprite(Sprite* s);
  SpriteShape shape() const { return shape_; }
  // Picks a built-in sprite; a rounded rectangle is drawn sliced.
  void SetShape(SpriteShape s);
  // A whole texture without a sprite (used when no sprite is set).
  Texture2D* texture() const { return texture_.get(); }
  void SetTexture(Texture2D* t);

  ImageType type() const { return type_; }
  void SetType(ImageType t);
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m);
  // 0: fills from the left (bottom); 1: from the right (top).
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on);
  // Sliced borders are drawn at (border pixels / this) units.
  float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
  void SetPixelsPerUnitMultiplier(float m);

  Texture2D* mainTexture() const override;

  template <class Archive> void Reflect(Archive& a) {
    Graphic::Reflect(a);
    a("sprite", sprite_);
    a("shape", shape_);
    a("texture", texture_);
    a("imageType", type_);
    a("fillMethod", fillMethod_);
    a("fillOrigin", fillOrigin_);
    a("fillAmount", fillAmount_);
    a("preserveAspect", preserveAspect_);
    a("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier_);
  }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  Ref<Sprite> sprite_;
  SpriteShape shape_ = SpriteShape::None;
  Ref<Texture2D> texture_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  float fillAmount_ = 1.0f;
  bool preserveAspect_ = false;
  float pixelsPerUnitMultiplier_ = 1.0f;
};

}  // namespace engine
