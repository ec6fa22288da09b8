#pragma once
// The rectangle of a UI object, laid out inside its parent's rectangle.
//
// A RectTransform is a component beside the object's Transform (the UI hierarchy is the
// Transform hierarchy). It owns x and y of the Transform's local position: the layout writes
// them from the anchors, the pivot and anchoredPosition; rotation, scale and local z stay the
// Transform's. If something else moves the Transform (a tween, SetParent keeping the world
// position), the move is taken over into anchoredPosition at the next layout, so both views stay
// in step. A UI object whose parent has no RectTransform lays out against an empty rectangle
// at the parent's origin: its anchoredPosition is its local position and its size is sizeDelta.
//
//   anchor reference = parent.rect.min
//                      + parent.rect.size * (anchorMin + (anchorMax - anchorMin) * pivot)
//   local position   = anchor reference + anchoredPosition
//   size             = parent.rect.size * (anchorMax - anchorMin) + sizeDelta
//   rect             = (-pivot * size, size)      (local, relative to the pivot)
//
// Depends on engine/core (Component, Transform).
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  // A new active UI object (GameObject + RectTransform) under `parent` (a root of the active
  // scene when none), with centred anchors and pivot and a size of 100 × 100 units.
  static RectTransform* Create(const std::string& name, Transform* parent = nullptr);

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  // The setters lay out this object and its children at once.
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  // Lower-left / upper-right corner relative to the lower-left / upper-right anchor.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Sets the size along one axis, keeping the anchors (and the pivot's place).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to the parent's edges with these insets (left, bottom, right, top), units.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // The rectangle in local units, relative to the pivot.
  Rect rect() const;
  // The RectTransform of the parent object, if it has one.
  RectTransform* parentRect() const;
  // Corners in local space / world space: bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vector3 (&corners)[4]) const;
  void GetWorldCorners(Vector3 (&corners)[4]) const;
  // Where the layout puts this object's pivot in the parent's local space (x, y).
  Vector2 LayoutPosition() const;

  // Writes the layout into the Transform of this object and of every UI object below it.
  void ApplyLayout();

  template <class Archive> void Reflect(Archive& a) {
    a("anchorMin", anchorMin_);
    a("anchorMax", anchorMax_);
    a("pivot", pivot_);
    a("sizeDelta", sizeDelta_);
    a("anchoredPosition", anchoredPosition_);
  }

 private:
  friend class Canvas;  // fits overlay canvases to the screen without a layout per field
  void ApplySelf();
  Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100}, anchoredPosition_;
  // The local x, y the layout wrote last, to notice moves made by others.
  Vector2 lastApplied_;
  bool applied_ = false;
};

}  // namespace engine
