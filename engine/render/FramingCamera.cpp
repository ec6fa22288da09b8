#include "engine/render/FramingCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

struct Extents {
  float minX, maxX, minY, maxY;
  bool inFront;
};

// Where the points land, in view-height units from the optical axis, for an eye at `eye` looking
// along `f` (x: right r, y: up u); tanX and tanY are the half-view tangents.
Extents Project(const std::vector<Vector3>& pts, Vector3 eye, Vector3 r, Vector3 u, Vector3 f,
                float tanX, float tanY, float nearPlane) {
  Extents e{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
            std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(), true};
  for (const Vector3& p : pts) {
    Vector3 v = p - eye;
    float z = Vector3::Dot(v, f);
    if (z <= nearPlane) {
      e.inFront = false;
      return e;
    }
    float x = Vector3::Dot(v, r) / (z * tanX), y = Vector3::Dot(v, u) / (z * tanY);
    e.minX = std::min(e.minX, x);
    e.maxX = std::max(e.maxX, x);
    e.minY = std::min(e.minY, y);
    e.maxY = std::max(e.maxY, y);
  }
  return e;
}

}  // namespace

Rect FramingCamera::AreaFor(Vector2 screen) const {
  return screen.x >= screen.y ? landscapeArea : portraitArea;
}

bool FramingCamera::Frame() {
  Camera* cam = GetComponent<Camera>();
  const Vector2 screen = Input::screenSize();
  const Rect area = AreaFor(screen);
  if (!cam || cam->orthographic || points.empty() || screen.x <= 0 || screen.y <= 0 ||
      area.width <= 0 || area.height <= 0)
    return false;
  Transform* t = transform();
  const Vector3 r = t->right(), u = t->up(), f = t->forward();
  const float tanY = std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
  const float tanX = tanY * cam->aspect();
  // Normalised device units span 2 per view: the area's half size in them is its fraction.
  const float halfW = area.width, halfH = area.height;
  cam->lensShift = {area.center().x - 0.5f, area.center().y - 0.5f};

  Vector3 centroid = Vector3::zero();
  for (const Vector3& p : points) centroid += p;
  centroid = centroid / static_cast<float>(points.size());
  float radius = 0;
  for (const Vector3& p : points) radius = std::max(radius, Vector3::Distance(p, centroid));
  radius = std::max(radius, 0.01f);

  // For a distance back from the aim, slide the eye sideways and up until the points' extents
  // sit centred on the axis; the step divides by the points' depth, which varies little.
  auto centred = [&](float dist, Extents& e) {
    Vector3 eye = centroid - f * dist;
    for (int i = 0; i < 40; ++i) {
      e = Project(points, eye, r, u, f, tanX, tanY, cam->nearClipPlane);
      if (!e.inFront) return eye;
      float midX = (e.minX + e.maxX) * 0.5f, midY = (e.minY + e.maxY) * 0.5f;
      if (std::fabs(midX) < 1e-5f && std::fabs(midY) < 1e-5f) break;
      eye += r * (midX * tanX * dist) + u * (midY * tanY * dist);
    }
    return eye;
  };
  auto fits = [&](const Extents& e) {
    return e.inFront && (e.maxX - e.minX) * 0.5f <= halfW && (e.maxY - e.minY) * 0.5f <= halfH;
  };
  auto fitsAt = [&](float dist, Vector3& eye) {
    Extents e{};
    eye = centred(dist, e);
    return fits(e);
  };
  // The nearest distance that fits: farther always shrinks the extents.
  float nearD = cam->nearClipPlane, farD = cam->nearClipPlane + radius * 4 + 1;
  Vector3 eye;
  for (int grown = 0; !fitsAt(farD, eye); ++grown) {
    if (grown == 30) return false;
    farD *= 2;
  }
  for (int i = 0; i < 40; ++i) {
    float mid = (nearD + farD) * 0.5f;
    Vector3 candidate;
    if (fitsAt(mid, candidate)) {
      farD = mid;
      eye = candidate;
    } else {
      nearD = mid;
    }
  }
  t->SetPosition(eye);
  framedFor_ = screen;
  return true;
}

void FramingCamera::Start() { Frame(); }

void FramingCamera::LateUpdate() {
  // Rendering comes after this phase, so a resized window is framed before it is drawn.
  if (Input::screenSize() != framedFor_) Frame();
}

}  // namespace engine
