// Camera projections between world, viewport and screen.
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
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
