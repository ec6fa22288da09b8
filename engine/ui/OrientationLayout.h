#pragma once
// One UI object laid out twice: once for screens taller than wide, once for screens at least as
// wide as tall. The object's RectTransform takes the layout of the screen's orientation when the
// object is enabled and again whenever the orientation flips (a window resized, a phone turned).
// Depends on: engine/core (Behaviour, Input), engine/ui (RectTransform).
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

class OrientationLayout : public Behaviour {
 public:
  // A RectTransform's layout fields, plus a uniform scale of the object.
  struct Layout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition{0, 0};
    float scale = 1;  // local scale on x and y

    template <class Archive> void Reflect(Archive& a) {
      a("anchorMin", anchorMin);
      a("anchorMax", anchorMax);
      a("pivot", pivot);
      a("sizeDelta", sizeDelta);
      a("anchoredPosition", anchoredPosition);
      a("scale", scale);
    }
  };

  Layout portrait;   // (scene)
  Layout landscape;  // (scene)

  static bool IsLandscape(Vector2 screen) { return screen.x >= screen.y && screen.x > 0; }
  // Lays the object out for the current screen now.
  void Apply();

  void OnEnable() override;
  void LateUpdate() override;

  template <class Archive> void Reflect(Archive& a) {
    a("portrait", portrait);
    a("landscape", landscape);
  }

 private:
  int applied_ = -1;  // the orientation laid out last: 0 portrait, 1 landscape
};

}  // namespace engine
