#include "GalleryController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflection.h"

using engine::Color;
using engine::Vector3;

namespace {

std::unique_ptr<engine::Mesh> MeshOf(GalleryController::Shape shape) {
  using engine::Primitives::Cone;
  using engine::Primitives::Cube;
  using engine::Primitives::Cylinder;
  using engine::Primitives::Quad;
  using engine::Primitives::Sphere;
  switch (shape) {
    case GalleryController::Shape::Sphere: return Sphere(0.5f, 32, 16);
    case GalleryController::Shape::Cube: return Cube(1.0f);
    case GalleryController::Shape::Cylinder: return Cylinder(0.5f, 1.0f, 32);
    case GalleryController::Shape::Cone: return Cone(0.5f, 1.0f, 32);
    case GalleryController::Shape::Ground: return Quad(1.0f, 1.0f);
  }
  return nullptr;
}

// Gives the primitive its mesh and its own lit material; false when it names no filter.
bool Build(const GalleryController::Primitive& p) {
  engine::MeshFilter* filter = p.target.get();
  if (!filter) return false;
  filter->SetOwnedMesh(MeshOf(p.shape));
  auto* renderer = filter->GetComponent<engine::MeshRenderer>();
  if (!renderer) renderer = filter->gameObject()->AddComponent<engine::MeshRenderer>();
  renderer->material()->SetColor("_Color", p.color);
  return true;
}

engine::Material* MaterialOf(const GalleryController::Primitive& p) {
  engine::MeshFilter* filter = p.target.get();
  auto* renderer = filter ? filter->GetComponent<engine::MeshRenderer>() : nullptr;
  return renderer ? renderer->material() : nullptr;
}

}  // namespace

void GalleryController::Awake() {
  engine::RenderSettings::fog = fog;
  engine::RenderSettings::fogColor = fogColor;
  engine::RenderSettings::fogMode = engine::FogMode::Linear;
  engine::RenderSettings::fogStartDistance = fogStart;
  engine::RenderSettings::fogEndDistance = fogEnd;
  engine::RenderSettings::ambientLight = ambientLight;

  swatchOf_.assign(primitives.size(), -1);
  restAt_.clear();
  for (const Primitive& p : primitives) {
    if (!Build(p)) engine::Debug::LogWarning("gallery: primitive \"" + p.name + "\" names no MeshFilter");
    restAt_.push_back(p.target ? p.target->transform()->localPosition() : Vector3{});
  }
  Build(ground);
  selected_ = std::clamp(selected_, 0, std::max(0, static_cast<int>(primitives.size()) - 1));
  ShowSelection();
  if (progressFill) SetProgress(progressFill->fillAmount());
}

engine::Transform* GalleryController::SelectedTransform() const {
  if (selected_ < 0 || selected_ >= static_cast<int>(primitives.size())) return nullptr;
  engine::MeshFilter* f = primitives[static_cast<size_t>(selected_)].target.get();
  return f ? f->transform() : nullptr;
}

void GalleryController::Update() {
  engine::Transform* t = SelectedTransform();
  if (!t) return;
  hoverTime_ += engine::Time::deltaTime();
  t->Rotate({0, spinSpeed * engine::Time::deltaTime(), 0});
  Vector3 rest = restAt_[static_cast<size_t>(selected_)];
  float bob = 0.08f * std::sin(hoverTime_ * 3.0f);
  t->SetLocalPosition(rest + Vector3{0, hoverHeight + bob, 0});
}

void GalleryController::SelectPrimitive(int index) {
  if (primitives.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(primitives.size()) - 1);
  if (index == selected_) return;
  // The one left behind lands where it stood, facing the way it was built.
  if (engine::Transform* old = SelectedTransform()) {
    old->SetLocalPosition(restAt_[static_cast<size_t>(selected_)]);
    old->SetLocalRotation(engine::Quaternion::identity());
  }
  selected_ = index;
  hoverTime_ = 0;
  ShowSelection();
}

void GalleryController::Recolour() {
  ++clicks_;
  if (clickLabel) clickLabel->SetText("Clicks: " + std::to_string(clicks_));
  if (primitives.empty() || swatches.empty()) return;
  int& s = swatchOf_[static_cast<size_t>(selected_)];
  s = (s + 1) % static_cast<int>(swatches.size());
  const Swatch& swatch = swatches[static_cast<size_t>(s)];
  if (engine::Material* m = MaterialOf(primitives[static_cast<size_t>(selected_)])) m->SetColor("_Color", swatch.color);
  if (engine::ParticleSystem* ps = burst.get()) {
    // The burst moves over to the painted primitive and takes its colour.
    Vector3 at = restAt_[static_cast<size_t>(selected_)];
    ps->transform()->SetLocalPosition({at.x, ps->transform()->localPosition().y, at.z});
    ps->startColor = swatch.color;
    ps->Emit(24);
  }
  ShowSelection();
}

void GalleryController::ShowSelection() {
  if (!selectionLabel || primitives.empty()) return;
  const Primitive& p = primitives[static_cast<size_t>(selected_)];
  int s = swatchOf_.empty() ? -1 : swatchOf_[static_cast<size_t>(selected_)];
  std::string colour = s >= 0 ? swatches[static_cast<size_t>(s)].name : std::string("own colour");
  selectionLabel->SetText(p.name + " \u00b7 " + colour);
}

void GalleryController::SetProgress(float value) {
  value = engine::Mathf::Clamp01(value);
  if (progressFill) progressFill->SetFillAmount(value);
  if (progressLabel) progressLabel->SetText("Progress " + std::to_string(static_cast<int>(std::lround(value * 100))) + " %");
}

void GalleryController::ToggleFade() {
  faded_ = !faded_;
  if (engine::CanvasGroup* g = fadeGroup.get()) {
    g->SetAlpha(faded_ ? fadedAlpha : 1.0f);
    g->interactable = !faded_;
    g->blocksRaycasts = !faded_;
  }
  if (fadeLabel) fadeLabel->SetText(faded_ ? "Show group" : "Fade group");
}

Color GalleryController::ColorOf(int index) const {
  if (index < 0 || index >= static_cast<int>(primitives.size())) return Color::clear();
  engine::Material* m = MaterialOf(primitives[static_cast<size_t>(index)]);
  return m ? m->GetColor("_Color") : Color::clear();
}

void RegisterGalleryController() {
  using engine::ComponentRegistry;
  using Shape = GalleryController::Shape;
  engine::EnumNames::Register<Shape>({{"Sphere", Shape::Sphere},
                                      {"Cube", Shape::Cube},
                                      {"Cylinder", Shape::Cylinder},
                                      {"Cone", Shape::Cone},
                                      {"Ground", Shape::Ground}});
  ComponentRegistry::Register<GalleryController>("GalleryController");
  ComponentRegistry::RegisterMethod<GalleryController>("Recolour", &GalleryController::Recolour);
  ComponentRegistry::RegisterMethod<GalleryController>("SetProgress", &GalleryController::SetProgress);
  ComponentRegistry::RegisterMethod<GalleryController>("SelectPrimitive", &GalleryController::SelectPrimitive);
  ComponentRegistry::RegisterMethod<GalleryController>("ToggleFade", &GalleryController::ToggleFade);
}
