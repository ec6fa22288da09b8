// Camera projections between world, viewport and screen; the framing camera.
#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/FramingCamera.h"
#include "tests/engine/HeadlessWorld.h"

using namespace engine;

namespace {

class CameraTest : public HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    Input::SetScreenSize({800, 600});
    GameObject* go = Create("Camera");
    go->transform()->SetPosition({1, 2, -10});
    go->transform()->SetRotation(Quaternion::Euler(10, 20, 0));
    cam = go->AddComponent<Camera>();
  }
  Camera* cam = nullptr;
};

TEST_F(CameraTest, PointAheadIsAtScreenCentreAndScreenPointsRoundTrip) {
  Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 7.0f;
  Vector3 s = cam->WorldToScreenPoint(ahead);
  EXPECT_NEAR(s.x, 400.0f, 1e-2f);
  EXPECT_NEAR(s.y, 300.0f, 1e-2f);
  EXPECT_NEAR(s.z, 7.0f, 1e-4f);
  // Up and right in the world are up and right on screen (origin bottom-left).
  Vector3 up = cam->WorldToScreenPoint(ahead + cam->transform()->up());
  Vector3 right = cam->WorldToScreenPoint(ahead + cam->transform()->right());
  EXPECT_GT(up.y, s.y);
  EXPECT_GT(right.x, s.x);
  const Vector3 points[] = {{0, 0, 0}, {3, -1, 5}, {-4, 6, 20}, {1, 2, 0}};
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    for (Vector3 p : points) {
      Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
      EXPECT_NEAR(Vector3::Distance(back, p), 0.0f, 2e-3f)
          << "ortho " << ortho << " " << p.x << "," << p.y << "," << p.z;
    }
  }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughTheScreenPoint) {
  Ray centre = cam->ScreenPointToRay({400, 300, 0});
  EXPECT_TRUE(centre.direction == cam->transform()->forward());
  EXPECT_NEAR(Vector3::Distance(centre.origin, cam->transform()->position()), cam->nearClipPlane,
              1e-4f);
  Vector3 target{2, 1, 3};
  Vector3 s = cam->WorldToScreenPoint(target);
  Ray r = cam->ScreenPointToRay(s);
  Vector3 toTarget = (target - r.origin).normalized();
  EXPECT_GT(Vector3::Dot(toTarget, r.direction), 0.99999f);
  // The viewport's corners at depth d span the frustum: 2·d·tan(fov/2) high.
  float d = 10.0f;
  Vector3 bottom = cam->ViewportToWorldPoint({0.5f, 0, d}),
          top = cam->ViewportToWorldPoint({0.5f, 1, d});
  EXPECT_NEAR(Vector3::Distance(bottom, top), 2.0f * d * std::tan(30.0f * Mathf::Deg2Rad), 1e-3f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstByDepthAndNoneWithoutCameras) {
  Camera* other = Create("Other")->AddComponent<Camera>();
  other->depth = -1;
  EXPECT_EQ(Camera::main(), other);
  cam->gameObject()->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), cam);
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), other);
  Object::DestroyImmediate(other->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace

// A lens shift moves the image, not the camera: the point straight ahead lands off centre by the
// shift's share of the view.
TEST_F(CameraTest, LensShiftMovesTheImageCentre) {
  cam->lensShift = {0.25f, -0.1f};
  Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 7.0f;
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    Vector3 v = cam->WorldToViewportPoint(ahead);
    EXPECT_NEAR(v.x, 0.75f, 1e-4f) << "ortho " << ortho;
    EXPECT_NEAR(v.y, 0.4f, 1e-4f) << "ortho " << ortho;
    Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint({2, 1, 3}));
    EXPECT_NEAR(Vector3::Distance(back, {2, 1, 3}), 0.0f, 2e-3f) << "ortho " << ortho;
  }
}

// The framing camera fits its points into the area of the screen's orientation, as near as it
// can (the points touch the area's edge on one axis), and follows a resize in the next frame.
TEST_F(CameraTest, FramingCameraFitsItsPointsIntoTheAreaOfTheOrientation) {
  cam->transform()->SetRotation(Quaternion::Euler(62, 0, 0));
  cam->fieldOfView = 48;
  auto* framing = cam->gameObject()->AddComponent<FramingCamera>();
  for (float x : {-7.0f, 7.0f})
    for (float z : {0.0f, 17.0f}) framing->points.push_back({x, 0.5f, z});
  framing->points.push_back({0, 5, -3});  // the wizard's hat
  framing->portraitArea = {0.04f, 0.38f, 0.92f, 0.47f};
  framing->landscapeArea = {0.02f, 0.03f, 0.54f, 0.83f};

  const Vector2 screens[] = {{720, 1280}, {1280, 720}, {1000, 1000}, {2400, 1080}, {540, 960}};
  for (Vector2 screen : screens) {
    Input::SetScreenSize(screen);
    Step();
    const Rect area = framing->AreaFor(screen);
    float minX = 1, maxX = 0, minY = 1, maxY = 0;
    for (Vector3 p : framing->points) {
      Vector3 v = cam->WorldToViewportPoint(p);
      EXPECT_GT(v.z, cam->nearClipPlane);
      minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
      minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    const std::string where = std::to_string(screen.x) + "x" + std::to_string(screen.y);
    EXPECT_GE(minX, area.xMin() - 1e-3f) << where;
    EXPECT_LE(maxX, area.xMax() + 1e-3f) << where;
    EXPECT_GE(minY, area.yMin() - 1e-3f) << where;
    EXPECT_LE(maxY, area.yMax() + 1e-3f) << where;
    // Centred in the area, and filling it on at least one axis.
    EXPECT_NEAR((minX + maxX) / 2, area.center().x, 2e-3f) << where;
    EXPECT_NEAR((minY + maxY) / 2, area.center().y, 2e-3f) << where;
    float fill = std::max((maxX - minX) / area.width, (maxY - minY) / area.height);
    EXPECT_NEAR(fill, 1.0f, 5e-3f) << where;
    EXPECT_FLOAT_EQ(Quaternion::Angle(cam->transform()->rotation(), Quaternion::Euler(62, 0, 0)),
                    0.0f)
        << "the camera keeps its rotation";
  }
}
