#pragma once
// Alpha and input switches for a whole UI subtree: the alphas of nested groups multiply;
// blocksRaycasts false lets the pointer through every graphic below; interactable false turns
// off the buttons, sliders and drop-downs below. ignoreParentGroups stops the walk upwards.
// Depends on engine/core.
#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a); }
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Effects of the enabled groups on `go` and its parents.
  static float GroupAlpha(const GameObject* go);
  static bool AllowsRaycasts(const GameObject* go);
  static bool AllowsInteraction(const GameObject* go);

  template <class Archive> void Reflect(Archive& a) {
    a("alpha", alpha_);
    a("interactable", interactable);
    a("blocksRaycasts", blocksRaycasts);
    a("ignoreParentGroups", ignoreParentGroups);
  }

 private:
  float alpha_ = 1.0f;
};

}  // namespace engine
