/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a local x and y for
 * the Transform. The setters change these fields, then run ApplyLayout, which writes this object's
 * position and walks down to its children. Sizes aren't stored: rect() works them out on each call
 * by asking up the parent chain. ApplySelf compares the Transform with the position it wrote last,
 * so a move made elsewhere survives the next layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

RectTransform* RectTransform::Create(const std::string& name, Transform* parent) {
  Scene* scene = parent ? parent->gameObject()->scene() : nullptr;
  GameObject* go = GameObject::Create(name, scene);
  if (parent) go->transform()->SetParent(parent, false);
  auto* rt = go->AddComponent<RectTransform>();
  rt->ApplyLayout();
  return rt;
}

RectTransform* RectTransform::parentRect() const {
  Transform* t = transform();
  Transform* p = t ? t->parent() : nullptr;
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
  Vector2 parentSize;
  if (RectTransform* p = parentRect()) parentSize = p->rect().size();
  // In a parent 400 wide, anchors 0 and 1 with a sizeDelta of -40 give a width of 360. Nothing
  // clamps the result, so a large negative sizeDelta makes the size negative.
  Vector2 size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::LayoutPosition() const {
  RectTransform* p = parentRect();
  if (!p) return anchoredPosition_;
  Rect pr = p->rect();
  Vector2 a = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
  return Vector2{pr.x + pr.width * a.x, pr.y + pr.height * a.y} + anchoredPosition_;
}

Vector2 RectTransform::offsetMin() const {
  Rect r = rect();
  // Lower-left corner minus the lower-left anchor, in the parent's space.
  Vector2 pos = LayoutPosition() + r.min();
  Vector2 anchorPoint;
  if (RectTransform* p = parentRect()) {
    Rect pr = p->rect();
    anchorPoint = {pr.x + pr.width * anchorMin_.x, pr.y + pr.height * anchorMin_.y};
  }
  return pos - anchorPoint;
}

Vector2 RectTransform::offsetMax() const {
  Rect r = rect();
  Vector2 pos = LayoutPosition() + r.max();
  Vector2 anchorPoint;
  if (RectTransform* p = parentRect()) {
    Rect pr = p->rect();
    anchorPoint = {pr.x + pr.width * anchorMax_.x, pr.y + pr.height * anchorMax_.y};
  }
  return pos - anchorPoint;
}

void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 d = v - offsetMin();
  // Only the lower-left corner moves. At pivot 0.5, a d.x of 20 takes 20 off the width and shifts
  // the pivot by 10, so the right edge stays put.
  sizeDelta_ -= d;
  anchoredPosition_ += Vector2::Scale(d, Vector2::one() - pivot_);
  ApplyLayout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 d = v - offsetMax();
  sizeDelta_ += d;
  anchoredPosition_ += Vector2::Scale(d, pivot_);
  ApplyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Vector2 parentSize;
  if (RectTransform* p = parentRect()) parentSize = p->rect().size();
  int i = axis == Axis::Horizontal ? 0 : 1;
  // A parent 400 wide with anchors 0.25 and 0.75 already gives 200, so a size of 300 needs a
  // sizeDelta of 100.
  sizeDelta_[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
  ApplyLayout();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {-(left + right), -(bottom + top)};
  // With the anchors at the edges the pivot's place moves by the insets weighted by the pivot.
  anchoredPosition_ = {left * (1.0f - pivot_.x) - right * pivot_.x,
                       bottom * (1.0f - pivot_.y) - top * pivot_.y};
  ApplyLayout();
}

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  ApplyLayout();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  ApplyLayout();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  ApplyLayout();
}
void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  ApplyLayout();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta_ = v;
  ApplyLayout();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  ApplySelf();  // take over any outside move first, so it isn't mistaken for one later
  anchoredPosition_ = v;
  ApplyLayout();
}

void RectTransform::GetLocalCorners(Vector3 (&c)[4]) const {
  Rect r = rect();
  c[0] = {r.xMin(), r.yMin(), 0};
  c[1] = {r.xMin(), r.yMax(), 0};
  c[2] = {r.xMax(), r.yMax(), 0};
  c[3] = {r.xMax(), r.yMin(), 0};
}

// Size comes from the fields but placement from the Transform, so an outside move shows here
// before a layout has taken it over.
void RectTransform::GetWorldCorners(Vector3 (&c)[4]) const {
  GetLocalCorners(c);
  Matrix4x4 m = transform()->localToWorldMatrix();
  for (Vector3& v : c) v = m.MultiplyPoint3x4(v);
}

void RectTransform::ApplySelf() {
  Transform* t = transform();
  if (!t) return;
  Vector3 lp = t->localPosition();
  // Until the first layout lastApplied_ holds no written position, so applied_ keeps the starting
  // position from counting as a move. Later, a Transform written at x 10 and found at 15 adds 5 to
  // anchoredPosition_.
  if (applied_ && (lp.x != lastApplied_.x || lp.y != lastApplied_.y))
    anchoredPosition_ += Vector2{lp.x - lastApplied_.x, lp.y - lastApplied_.y};
  Vector2 p = LayoutPosition();
  t->SetLocalPosition({p.x, p.y, lp.z});
  lastApplied_ = p;
  applied_ = true;
}

void RectTransform::ApplyLayout() {
  ApplySelf();
  // A child without a RectTransform ends the walk on its branch; UI objects below it have no
  // parentRect, so these sizes don't affect them.
  for (Transform* child : transform()->children())
    if (auto* rt = child->gameObject()->GetComponent<RectTransform>()) rt->ApplyLayout();
}

}  // namespace engine
