/*
 * Draws a sprite, a built-in shape or a bare texture as a mesh of quads. The setters store a value
 * and mark the graphic dirty; OnPopulateMesh later reads them all together. It first finds the
 * sprite's part of the texture, then either cuts a bordered sprite into up to nine pieces and
 * stops, or fits the aspect, trims for the fill amount and emits a single quad.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/ProceduralTextures.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Sprite* Image::sprite() const {
  if (Sprite* s = sprite_.get()) return s;
  return Sprite::Builtin(shape_);
}

void Image::SetSprite(Sprite* s) {
  sprite_ = s;
  SetAllDirty();
}

// The shape shows only while no sprite is set. A rounded rectangle turns Simple into Sliced so its
// corners don't stretch; choosing another shape later doesn't turn it back.
void Image::SetShape(SpriteShape s) {
  shape_ = s;
  if (s == SpriteShape::RoundedRect && type_ == ImageType::Simple) type_ = ImageType::Sliced;
  SetAllDirty();
}

void Image::SetTexture(Texture2D* t) {
  texture_ = t;
  SetAllDirty();
}

void Image::SetType(ImageType t) {
  type_ = t;
  SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod m) {
  fillMethod_ = m;
  SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
  fillOrigin_ = origin;
  SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount == fillAmount_) return;
  fillAmount_ = amount;
  SetVerticesDirty();
}

void Image::SetPreserveAspect(bool on) {
  preserveAspect_ = on;
  SetVerticesDirty();
}

void Image::SetPixelsPerUnitMultiplier(float m) {
  // The floor keeps the division in OnPopulateMesh finite: borders are scaled by at most 100.
  pixelsPerUnitMultiplier_ = std::max(m, 0.01f);
  SetVerticesDirty();
}

Texture2D* Image::mainTexture() const {
  // A texture set with SetTexture is reached only when sprite(), built-in shapes included, gives
  // no texture.
  if (Sprite* s = sprite(); s && s->texture()) return s->texture();
  if (Texture2D* t = texture_.get()) return t;
  return Graphic::mainTexture();
}

namespace {
void Quad(VertexHelper& vh, Rect pos, Rect uv, Color32 c) {
  int i = vh.currentVertCount();
  vh.AddVert({pos.xMin(), pos.yMin(), 0}, c, Vector2{uv.xMin(), uv.yMin()});
  vh.AddVert({pos.xMin(), pos.yMax(), 0}, c, Vector2{uv.xMin(), uv.yMax()});
  vh.AddVert({pos.xMax(), pos.yMax(), 0}, c, Vector2{uv.xMax(), uv.yMax()});
  vh.AddVert({pos.xMax(), pos.yMin(), 0}, c, Vector2{uv.xMax(), uv.yMin()});
  vh.AddTriangle(i, i + 1, i + 2);
  vh.AddTriangle(i + 2, i + 3, i);
}
}  // namespace

void Image::OnPopulateMesh(VertexHelper& vh) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  Color32 c = UIVertex::ToColor32(color());
  Sprite* s = sprite();
  Texture2D* tex = s ? s->texture() : nullptr;
  Rect uv{0, 0, 1, 1};
  if (s && tex) {
    Rect tr = s->textureRect();
    float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    uv = {tr.x / tw, tr.y / th, tr.width / tw, tr.height / th};
  }

  if (type_ == ImageType::Sliced && s && tex && s->hasBorder()) {
    Vector4 b = s->border();
    // The multiplier changes only the drawn border: 12 texels at a multiplier of 2 cover 6 units,
    // while the UVs below still use all 12.
    float k = 1.0f / pixelsPerUnitMultiplier_;
    float left = b.x * k, bottom = b.y * k, right = b.z * k, top = b.w * k;
    // Borders wider than the rectangle shrink together.
    if (left + right > r.width && left + right > 0) {
      // With borders of 30 and 10 in a width of 20 the factor is 0.5, giving 15 and 5. The middle
      // column is then empty and the loop below skips it.
      float f = std::max(r.width, 0.0f) / (left + right);
      left *= f;
      right *= f;
    }
    if (bottom + top > r.height && bottom + top > 0) {
      float f = std::max(r.height, 0.0f) / (bottom + top);
      bottom *= f;
      top *= f;
    }
    float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    const float us[4] = {uv.xMin(), uv.xMin() + b.x / tw, uv.xMax() - b.z / tw, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + b.y / th, uv.yMax() - b.w / th, uv.yMax()};
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) {
        if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
        Quad(vh, Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]),
             Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]), c);
      }
    return;
  }

  // Shrinks the longer side and keeps the centre: a square sprite in a 200 by 100 rectangle is
  // drawn 100 by 100, 50 units in from the left. Heights of zero are left out because both divide.
  if (preserveAspect_ && s && s->textureRect().height > 0 && r.height > 0) {
    float aspect = s->textureRect().width / s->textureRect().height;
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r = {r.center().x - w * 0.5f, r.y, w, r.height};
    } else {
      float h = r.width / aspect;
      r = {r.x, r.center().y - h * 0.5f, r.width, h};
    }
  }

  if (type_ == ImageType::Filled) {
    if (fillAmount_ <= 0.0f) return;
    // Rectangle and UVs are cut by the same fraction, so the picture is cropped, not squeezed. At
    // 0.25 a width of 200 keeps 50 units, on the left for origin 0 and on the right for other
    // values; vertically, origin 0 is the bottom.
    float f = fillAmount_;
    if (fillMethod_ == FillMethod::Horizontal) {
      float w = r.width * f, uw = uv.width * f;
      if (fillOrigin_ == 0) {
        r.width = w;
        uv.width = uw;
      } else {
        r = {r.xMax() - w, r.y, w, r.height};
        uv = {uv.xMax() - uw, uv.y, uw, uv.height};
      }
    } else {
      float h = r.height * f, uh = uv.height * f;
      if (fillOrigin_ == 0) {
        r.height = h;
        uv.height = uh;
      } else {
        r = {r.x, r.yMax() - h, r.width, h};
        uv = {uv.x, uv.yMax() - uh, uv.width, uh};
      }
    }
  }
  Quad(vh, r, uv, c);
}

}  // namespace engine
