/*
 * Runs a gallery of primitives of which one is selected, spinning and hovering above its place.
 * Awake paints them and records where each stood, in arrays that run parallel to primitives and
 * share its indices. Ready checks that those arrays match before other methods index them.
 * SelectPrimitive, Recolour, SetProgress and ToggleFade are the actions, registered by name at the
 * end, and they update the labels to match the new state.
 */
#include "GalleryController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/ComponentRegistry.h"

using engine::Color;
using engine::Vector3;

namespace {

engine::Material* MaterialOf(const GalleryController::Primitive& p) {
  engine::MeshRenderer* r = p.target.get();
  return r ? r->material() : nullptr;
}

// The warning also covers a renderer that has no material.
void Paint(const GalleryController::Primitive& p) {
  if (engine::Material* m = MaterialOf(p))
    m->SetColor("_Color", p.color);
  else
    engine::Log::Warning("gallery", "\"" + p.name + "\" names no MeshRenderer");
}

}  // namespace

void GalleryController::Awake() {
  // -1 stands for the primitive's own colour, before any swatch was applied.
  swatchOf_.assign(primitives.size(), -1);
  restAt_.clear();
  restRotation_.clear();
  for (const Primitive& p : primitives) {
    Paint(p);
    engine::Transform* t = p.target ? p.target->transform() : nullptr;
    // A primitive without a target still gets an entry, or the indices after it would shift.
    restAt_.push_back(t ? t->localPosition() : Vector3{});
    restRotation_.push_back(t ? t->localRotation() : engine::Quaternion::identity());
  }
  if (ground.target) Paint(ground);
  // With no primitives the inner max makes the range 0..0; an upper bound of -1 would break
  // clamp's precondition.
  selected_ = std::clamp(selected_, 0, std::max(0, static_cast<int>(primitives.size()) - 1));
  // Comes after the arrays are filled, because it shows nothing until Ready holds.
  ShowSelection();
  if (progressFill) SetProgress(progressFill->fillAmount());
}

bool GalleryController::Ready() const {
  return !primitives.empty() && restAt_.size() == primitives.size() &&
         swatchOf_.size() == primitives.size();
}

// Null also when the selected primitive has no renderer; it can be selected all the same, but does
// not move.
engine::Transform* GalleryController::SelectedTransform() const {
  if (!Ready() || selected_ < 0 || selected_ >= static_cast<int>(primitives.size())) return nullptr;
  engine::MeshRenderer* r = primitives[static_cast<size_t>(selected_)].target.get();
  return r ? r->transform() : nullptr;
}

void GalleryController::Update() {
  engine::Transform* t = SelectedTransform();
  if (!t) return;
  hoverTime_ += engine::Time::deltaTime();
  t->Rotate({0, spinSpeed * engine::Time::deltaTime(), 0});
  Vector3 rest = restAt_[static_cast<size_t>(selected_)];
  float bob = 0.08f * std::sin(hoverTime_ * 3.0f);
  // Set from the resting place rather than added to the last position, so the hover does not
  // drift. The height swings 0.08 either way about every 2.1 s.
  t->SetLocalPosition(rest + Vector3{0, hoverHeight + bob, 0});
}

void GalleryController::SelectPrimitive(int index) {
  if (!Ready()) return;
  index = std::clamp(index, 0, static_cast<int>(primitives.size()) - 1);
  // Choosing the current one again leaves its spin and hover undisturbed.
  if (index == selected_) return;
  // The one left behind lands where it stood, facing the way it was built.
  if (engine::Transform* old = SelectedTransform()) {
    old->SetLocalPosition(restAt_[static_cast<size_t>(selected_)]);
    old->SetLocalRotation(restRotation_[static_cast<size_t>(selected_)]);
  }
  // Changed after the old one has landed, since SelectedTransform and the rest arrays go by
  // selected_.
  selected_ = index;
  hoverTime_ = 0;
  ShowSelection();
}

void GalleryController::Recolour() {
  // Clicks count even when there is nothing to paint.
  ++clicks_;
  if (clickLabel) clickLabel->SetText("Clicks: " + std::to_string(clicks_));
  if (!Ready() || swatches.empty()) return;
  int& s = swatchOf_[static_cast<size_t>(selected_)];
  // With three swatches the index runs -1, 0, 1, 2, 0, so the own colour does not come back.
  s = (s + 1) % static_cast<int>(swatches.size());
  const Swatch& swatch = swatches[static_cast<size_t>(s)];
  if (engine::Material* m = MaterialOf(primitives[static_cast<size_t>(selected_)]))
    m->SetColor("_Color", swatch.color);
  if (engine::ParticleSystem* ps = burst.get()) {
    // The burst moves over to the painted primitive and takes its colour.
    Vector3 at = restAt_[static_cast<size_t>(selected_)];
    // Keeps the burst's own height. Both positions are local, so they line up when the two parents
    // share the same space.
    ps->transform()->SetLocalPosition({at.x, ps->transform()->localPosition().y, at.z});
    // Set before Emit, so the new particles start in this colour.
    ps->startColor = swatch.color;
    ps->Emit(24);
  }
  ShowSelection();
}

void GalleryController::ShowSelection() {
  if (!selectionLabel || !Ready()) return;
  const Primitive& p = primitives[static_cast<size_t>(selected_)];
  int s = swatchOf_[static_cast<size_t>(selected_)];
  std::string colour = s >= 0 ? swatches[static_cast<size_t>(s)].name : std::string("own colour");
  selectionLabel->SetText(p.name + " \u00b7 " + colour);
}

// Takes a share from 0 to 1 and clamps what lies outside. The label rounds to the nearest per
// cent: 0.456 shows as 46 %.
void GalleryController::SetProgress(float value) {
  value = engine::Mathf::Clamp01(value);
  if (progressFill) progressFill->SetFillAmount(value);
  if (progressLabel)
    progressLabel->SetText("Progress " +
                           std::to_string(static_cast<int>(std::lround(value * 100))) + " %");
}

void GalleryController::ToggleFade() {
  faded_ = !faded_;
  if (engine::CanvasGroup* g = fadeGroup.get()) {
    g->SetAlpha(faded_ ? fadedAlpha : 1.0f);
    g->interactable = !faded_;
    // A faded group lets the pointer through to what lies behind it.
    g->blocksRaycasts = !faded_;
  }
  // The label names what the next click will do, not the present state.
  if (fadeLabel) fadeLabel->SetText(faded_ ? "Show group" : "Fade group");
}

// Reads the material rather than the stored colour, so it reflects Recolour. A bad index or a
// missing material gives the clear colour.
Color GalleryController::ColorOf(int index) const {
  if (index < 0 || index >= static_cast<int>(primitives.size())) return Color::clear();
  engine::Material* m = MaterialOf(primitives[static_cast<size_t>(index)]);
  return m ? m->GetColor("_Color") : Color::clear();
}

// The strings are what callers look up by name, so renaming a method in C++ must leave them as
// they are.
void RegisterGalleryController() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<GalleryController>("GalleryController");
  ComponentRegistry::RegisterMethod<GalleryController>("Recolour", &GalleryController::Recolour);
  ComponentRegistry::RegisterMethod<GalleryController>("SetProgress",
                                                       &GalleryController::SetProgress);
  ComponentRegistry::RegisterMethod<GalleryController>("SelectPrimitive",
                                                       &GalleryController::SelectPrimitive);
  ComponentRegistry::RegisterMethod<GalleryController>("ToggleFade",
                                                       &GalleryController::ToggleFade);
}
