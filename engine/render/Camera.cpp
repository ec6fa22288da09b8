#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
std::vector<Ref<Camera>>& Enabled() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}
}  // namespace

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (const auto& c : Enabled())
    if (c) out.push_back(c.get());
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* Camera::main() {
  auto all = allCameras();
  for (Camera* c : all)
    if (c->gameObject()->tag == "MainCamera") return c;
  return all.empty() ? nullptr : all.front();
}

void Camera::OnEnable() { Enabled().push_back(this); }

void Camera::OnDisable() {
  auto& v = Enabled();
  v.erase(std::remove_if(v.begin(), v.end(),
                         [this](const Ref<Camera>& c) { return !c || c.get() == this; }),
          v.end());
}

Vector2 Camera::screenSize() { return Input::screenSize(); }

Rect Camera::pixelRect() const {
  Vector2 s = screenSize();
  return {rect.x * s.x, rect.y * s.y, rect.width * s.x, rect.height * s.y};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Scale is ignored: a scaled camera object still sees the world at its true size.
  Matrix4x4 camToWorld =
      Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
  return Matrix4x4::Scale({1, 1, -1}) * camToWorld.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  Matrix4x4 p;
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    p = Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    p(0, 3) += 2 * lensShift.x;
    p(1, 3) += 2 * lensShift.y;
    return p;
  }
  p = Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
  // The view looks along -z, where clip w is -z: a shift of the image by s (in normalised
  // device units, 2 per view) is -s in the z column.
  p(0, 2) -= 2 * lensShift.x;
  p(1, 2) -= 2 * lensShift.y;
  return p;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
  float w = clip.w != 0.0f ? clip.w : 1e-20f;
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect r = pixelRect();
  return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f,
          s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  // The point at view depth v.z on the line through the viewport point.
  Matrix4x4 invProj = projectionMatrix().inverse();
  Vector3 ndc{v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f, -1.0f};
  Vector3 nearView = invProj.MultiplyPoint(ndc);
  Vector3 viewPoint;
  if (orthographic) {
    viewPoint = {nearView.x, nearView.y, -v.z};
  } else {
    // Along the ray from the eye through the near-plane point, scaled to depth v.z.
    viewPoint = nearView * (v.z / -nearView.z);
  }
  return worldToCameraMatrix().inverse().MultiplyPoint3x4(viewPoint);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
  Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  Vector3 farPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane + 1.0f});
  return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 s) const {
  return ViewportPointToRay(ScreenToViewportPoint(s));
}

}  // namespace engine
