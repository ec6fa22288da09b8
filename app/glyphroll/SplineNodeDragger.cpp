/*
 * Turns pointer input into moves of spline nodes. Update starts a grab through Press, feeds Drag
 * while the button stays down and calls Release once it is up. The grab is kept as a spline, a
 * branch key and a node index, and HeldNode resolves these afresh on each use, so a branch or
 * index that has gone reads as nothing held. Press also fixes the plane height and the grab offset
 * that Drag works from.
 */
#include "SplineNodeDragger.h"

#include <cmath>
#include <optional>
#include <unordered_set>

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "splines/BendaraAPI.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Where the pointer's ray meets the horizontal plane at height y, if in front of the camera.
std::optional<Vector3> OnPlane(const engine::Camera& camera, Vector2 screen, float y) {
  const engine::Ray ray = camera.ScreenPointToRay({screen.x, screen.y, 0});
  // A ray almost parallel to the plane would make the division below blow up, so it counts as a
  // miss.
  if (std::abs(ray.direction.y) < 1e-6f) return std::nullopt;
  const float t = (y - ray.origin.y) / ray.direction.y;
  // From height 10 with direction y -0.5, the plane at 0 gives t = 20; with +0.5 it gives -20, a
  // point behind the ray's start.
  if (t <= 0) return std::nullopt;
  return ray.GetPoint(t);
}

}  // namespace

bool SplineNodeDragger::dragging() const { return HeldNode() != nullptr; }

Tarnwick::NodePtr SplineNodeDragger::HeldNode() const {
  Tarnwick::Bendara* spline = spline_.get();
  if (!spline) return nullptr;
  const Tarnwick::Branch* branch = spline->BendaraData.DictBranches.Find(branchKey_);
  if (!branch || nodeIndex_ < 0 || nodeIndex_ >= static_cast<int>(branch->Nodes.size()))
    return nullptr;
  const Tarnwick::NodePtr& node = branch->Nodes[static_cast<size_t>(nodeIndex_)];
  return node && node->Point ? node : nullptr;
}

bool SplineNodeDragger::Press(Vector2 screen) {
  // Dropping the old grab first means a press that hits no node leaves nothing held, which the
  // HeldNode check below turns into false.
  Release();
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  // Distances are compared squared: a radius of 56 pixels gives 3136. The limit then shrinks to
  // the closest node found so far.
  float best = pickRadius * pickRadius;
  for (Tarnwick::Bendara* spline : engine::FindObjectsOfType<Tarnwick::Bendara>()) {
    for (auto [key, branch] : spline->BendaraData.DictBranches)
      for (size_t i = 0; i < branch.Nodes.size(); ++i) {
        const Tarnwick::NodePtr& node = branch.Nodes[i];
        if (!node || !node->Point) continue;
        const Vector3 s = camera->WorldToScreenPoint(node->Point->position());
        if (s.z <= 0) continue;  // behind the camera
        const float d = (Vector2{s.x, s.y} - screen).sqrMagnitude();
        if (d > best) continue;
        best = d;
        spline_ = spline;
        branchKey_ = key;
        nodeIndex_ = static_cast<int>(i);
      }
  }
  Tarnwick::NodePtr node = HeldNode();
  if (!node) return false;
  const Vector3 at = node->Point->position();
  planeY_ = at.y;
  const std::optional<Vector3> hit = OnPlane(*camera, screen, planeY_);
  // Keeping the offset stops the node from jumping to the pointer when it is grabbed off-centre.
  // If the ray misses the plane the offset is zero.
  grabOffset_ = hit ? at - *hit : Vector3{};
  return true;
}

void SplineNodeDragger::Drag(Vector2 screen) {
  Tarnwick::NodePtr node = HeldNode();
  engine::Camera* camera = engine::Camera::main();
  if (!node || !camera) return;
  const std::optional<Vector3> hit = OnPlane(*camera, screen, planeY_);
  if (!hit) return;
  const Vector3 to = *hit + grabOffset_;
  // A pointer at rest must not trigger the node update and its resampling every frame.
  if (to == node->Point->position()) return;
  Tarnwick::BendaraAPI::Node_Set_Position(spline_->BendaraData, node, to,
                                          Tarnwick::SpaceType::World, true);
}

void SplineNodeDragger::Release() {
  spline_ = nullptr;
  branchKey_ = nodeIndex_ = -1;
}

void SplineNodeDragger::Update() {
  const Vector2 pointer = engine::Input::mousePosition();  // a finger arrives as the left button
  // A press over the UI falls through to Drag, which returns at once when no node is held.
  if (engine::Input::GetMouseButtonDown(0) &&
      !engine::EventSystem::current().IsPointerOverGameObject(-1))
    Press(pointer);
  else if (engine::Input::GetMouseButton(0))
    Drag(pointer);
  else if (dragging())
    Release();
  DrawHandles();
}

void SplineNodeDragger::DrawHandles() const {
  if (!engine::Debug::gizmosEnabled()) return;
  const Tarnwick::NodePtr held = HeldNode();
  std::unordered_set<const engine::Transform*> drawn;  // a junction once
  for (Tarnwick::Bendara* spline : engine::FindObjectsOfType<Tarnwick::Bendara>())
    for (auto [key, branch] : spline->BendaraData.DictBranches) {
      (void)key;
      for (const Tarnwick::NodePtr& node : branch.Nodes) {
        if (!node || !node->Point || !drawn.insert(node->Point.get()).second) continue;
        const bool isHeld = held && Tarnwick::SameNode(node, held);
        engine::Debug::DrawWireSphere(node->Point->position(), handleRadius,
                                      isHeld ? heldColor : handleColor);
      }
    }
}

void RegisterSplineNodeDragger() {
  engine::ComponentRegistry::Register<SplineNodeDragger>("SplineNodeDragger");
}
