#pragma once
// The root of a UI tree. A screen-overlay canvas covers the screen: its units are screen pixels
// divided by its scale factor (CanvasScaler on the same object), and its world space is the
// screen itself (pixels, origin bottom-left, z = 0), so an overlay canvas must be a root object.
// A world-space canvas is a rectangle in the 3D scene (sizeDelta units, scaled by its Transform);
// with faceCamera it turns every frame to face its camera, so a ball can carry a readable glyph.
//
// Draw order: world-space canvases first (with the scene's depth), then overlay canvases by
// sortingOrder, ties by the order they were enabled. A Canvas below another Canvas is part of the
// outer one (its own settings are ignored).
// Depends on engine/core, engine/render (Camera).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Behaviour {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  // World space: turn to face the camera each frame (the canvas takes the camera's rotation).
  bool faceCamera = false;
  // World space: the camera that sees it and turns pointer positions into rays (the main
  // camera when none).
  Ref<Camera> worldCamera;

  RectTransform* rectTransform() const;
  bool isRootCanvas() const;
  // The outermost canvas above (or this one).
  Canvas* rootCanvas() const;
  // Canvas units to screen pixels (overlay); 1 in world space.
  float scaleFactor() const;
  // Pixels a text glyph of one unit gets in the font atlas.
  float rasterPixelsPerUnit() const;
  // The camera for pointer events: none for overlay canvases.
  Camera* eventCamera() const;
  // Order among canvases of equal sortingOrder (later enabled draws on top).
  long enableOrder() const { return enableOrder_; }

  // Root canvases whose object is active and that are enabled, in the order they were enabled.
  static std::vector<Canvas*> ActiveRootCanvases();
  // Fits overlay canvases to the screen, turns camera-facing canvases, and lays out every UI
  // object. Run by the event system before it raycasts and by the draw list before it builds.
  static void UpdateCanvases();
  void UpdateLayout();
  // The enabled graphics on active objects of this canvas, in drawing order (depth first, parents
  // before children, earlier siblings first; later ones draw on top).
  std::vector<Graphic*> GraphicsInDrawOrder() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class Archive> void Reflect(Archive& a) {
    a("renderMode", renderMode);
    a("sortingOrder", sortingOrder);
    a("faceCamera", faceCamera);
    a("worldCamera", worldCamera);
  }

 private:
  long enableOrder_ = 0;
};

}  // namespace engine
