#pragma once
// The UI gallery scene (scenes/UiGallery.json): paints its primitives and answers its widgets.
// The drop-down picks a primitive (it rises and turns), the button paints it the next swatch
// colour and moves the particle burst onto it, the slider drives the progress bar and its label,
// and the fade button switches a canvas group between shown and faded out (letting the pointer
// through while faded).
// Depends on: engine (core, render, ui, scene).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class GalleryController : public engine::Behaviour {
 public:
  struct Primitive {
    std::string name;
    engine::Ref<engine::MeshRenderer> target;  // gets its own material of `color` at load
    engine::Color color = engine::Color::white();
    template <class Archive> void Reflect(Archive& a) {
      a("name", name);
      a("target", target);
      a("color", color);
    }
  };
  struct Swatch {
    std::string name;
    engine::Color color = engine::Color::white();
    template <class Archive> void Reflect(Archive& a) {
      a("name", name);
      a("color", color);
    }
  };

  // What the drop-down chooses from, in its option order.
  std::vector<Primitive> primitives;
  // Painted at load too, not selectable.
  Primitive ground;
  // Recolour walks through these.
  std::vector<Swatch> swatches;
  float spinSpeed = 90.0f;    // degrees per second, the chosen primitive
  float hoverHeight = 0.35f;  // world units the chosen primitive rises
  float fadedAlpha = 0.3f;

  engine::Ref<engine::Text> selectionLabel;  // "Cube · Teal"
  engine::Ref<engine::Text> clickLabel;      // "Clicks: 3"
  engine::Ref<engine::Image> progressFill;   // a filled image
  engine::Ref<engine::Text> progressLabel;   // "Progress 40 %"
  engine::Ref<engine::CanvasGroup> fadeGroup;
  engine::Ref<engine::Text> fadeLabel;  // the fade button's caption
  engine::Ref<engine::ParticleSystem> burst;

  // Button: the chosen primitive takes the next swatch.
  void Recolour();
  // Slider: 0..1.
  void SetProgress(float value);
  // Drop-down: an index into `primitives` (clamped).
  void SelectPrimitive(int index);
  // Button: the canvas group fades out (and lets the pointer through) or comes back.
  void ToggleFade();

  int selected() const { return selected_; }
  int clicks() const { return clicks_; }
  bool faded() const { return faded_; }
  // Current colour of primitive `index` (its renderer's material).
  engine::Color ColorOf(int index) const;

  void Awake() override;
  void Update() override;

  template <class Archive> void Reflect(Archive& a) {
    a("primitives", primitives);
    a("ground", ground);
    a("swatches", swatches);
    a("spinSpeed", spinSpeed);
    a("hoverHeight", hoverHeight);
    a("fadedAlpha", fadedAlpha);
    a("selectionLabel", selectionLabel);
    a("clickLabel", clickLabel);
    a("progressFill", progressFill);
    a("progressLabel", progressLabel);
    a("fadeGroup", fadeGroup);
    a("fadeLabel", fadeLabel);
    a("burst", burst);
  }

 private:
  // Awake has laid out the per-primitive state (and nobody changed the list since).
  bool Ready() const;
  void ShowSelection();
  engine::Transform* SelectedTransform() const;

  int selected_ = 0;
  int clicks_ = 0;
  bool faded_ = false;
  std::vector<int> swatchOf_;            // per primitive, -1 while it has its own colour
  std::vector<engine::Vector3> restAt_;  // local positions at load
  std::vector<engine::Quaternion> restRotation_;
  float hoverTime_ = 0;
};

// Registers GalleryController and the methods its widgets call.
void RegisterGalleryController();
