#pragma once
// Lets the player move the nodes of every spline in the scene with the mouse or a finger: a press
// within pickRadius pixels of a node grabs the nearest one, and while the pointer is held the node
// follows it across the horizontal plane it stood on, resampling its branches each frame (so the
// meshes along them rebuild as it moves). Presses on the UI are left to the UI. The handles are
// drawn as gizmos, shown with the debug overlay (F1).
// Depends on: splines (Bendara, BendaraAPI), engine (core, render, ui).
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "splines/Bendara.h"

class SplineNodeDragger : public engine::Behaviour {
 public:
  float pickRadius = 56;      // pixels between the pointer and a node's screen position
  float handleRadius = 0.3f;  // world units, the gizmo drawn at every node
  engine::Color handleColor{1, 0.82f, 0.25f, 1};
  engine::Color heldColor{1, 0.35f, 0.2f, 1};

  bool dragging() const;
  // Grabs the node nearest to `screen` (pixels, origin bottom-left) within pickRadius; false
  // when none is near. Press, Drag and Release are what Update does with the pointer.
  bool Press(engine::Vector2 screen);
  void Drag(engine::Vector2 screen);
  void Release();

  void Update() override;

  template <class Archive> void Reflect(Archive& a) {
    a("pickRadius", pickRadius);
    a("handleRadius", handleRadius);
    a("handleColor", handleColor);
    a("heldColor", heldColor);
  }

 private:
  Tarnwick::NodePtr HeldNode() const;
  void DrawHandles() const;

  // The node held, looked up by branch key and index every frame.
  engine::Ref<Tarnwick::Bendara> spline_;
  int branchKey_ = -1;
  int nodeIndex_ = -1;
  float planeY_ = 0;            // the drag plane's height
  engine::Vector3 grabOffset_;  // node minus the pointer's point on the plane at the press
};

void RegisterSplineNodeDragger();
