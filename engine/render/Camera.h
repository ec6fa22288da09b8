#pragma once
// A perspective (or orthographic) camera looking along its transform's forward axis. Screen
// points are in pixels with the origin at the bottom-left of the screen and z the distance in
// world units in front of the camera; viewport points are the same in 0..1.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/Ray.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height, world units
  Color backgroundColor{0.192f, 0.302f, 0.475f, 1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  float depth = 0.0f;     // cameras draw in increasing depth
  Rect rect{0, 0, 1, 1};  // part of the screen drawn, normalised
  // Moves the image centre off the view's middle, in fractions of the view's width and height
  // (0.25, 0): what the camera looks at shows halfway between the middle and the right edge.
  Vector2 lensShift{0, 0};

  // The camera the game treats as the player's view: the enabled camera tagged "MainCamera"
  // with the lowest depth, else the enabled camera with the lowest depth; none without cameras.
  static Camera* main();
  // Enabled cameras in drawing order.
  static std::vector<Camera*> allCameras();

  // Screen size in pixels (Input::screenSize(), which the backend keeps up to date).
  static Vector2 screenSize();
  Rect pixelRect() const;
  int pixelWidth() const { return static_cast<int>(pixelRect().width); }
  int pixelHeight() const { return static_cast<int>(pixelRect().height); }
  float aspect() const;

  // World to view space (OpenGL view convention: the camera looks along -z).
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane through the point (its z is ignored).
  Ray ViewportPointToRay(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;

  void OnEnable() override;
  void OnDisable() override;

  template <class Archive> void Reflect(Archive& a) {
    a("fieldOfView", fieldOfView);
    a("nearClipPlane", nearClipPlane);
    a("farClipPlane", farClipPlane);
    a("orthographic", orthographic);
    a("orthographicSize", orthographicSize);
    a("backgroundColor", backgroundColor);
    a("clearFlags", clearFlags);
    a("depth", depth);
    a("lensShift", lensShift);
  }
};

}  // namespace engine
