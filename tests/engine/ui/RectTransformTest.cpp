// Rect transform layout math and screen-to-local conversion.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/OrientationLayout.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using uitest::UiWorld;

namespace {

// Compares within a few units of the last float digit, which suits layout results made of simple
// sums and products.
void ExpectRect(Rect r, Rect e, const char* why) {
  EXPECT_FLOAT_EQ(r.x, e.x) << why;
  EXPECT_FLOAT_EQ(r.y, e.y) << why;
  EXPECT_FLOAT_EQ(r.width, e.width) << why;
  EXPECT_FLOAT_EQ(r.height, e.height) << why;
}

// Takes an absolute tolerance instead, for points that have gone through rotations and scales.
// There an expected 0 may come out as a tiny number that a relative comparison would reject.
void ExpectNear(Vector3 a, Vector3 b, const char* why, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol) << why;
  EXPECT_NEAR(a.y, b.y, tol) << why;
  EXPECT_NEAR(a.z, b.z, tol) << why;
}

// These tests build bare trees of rects without a canvas, so no screen scale enters the numbers.
class RectTransformTest : public HeadlessWorld {};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectInItsParent) {
  // The expected rect is relative to the object's own pivot, while localPosition is where that
  // pivot lies, measured from the parent's pivot.
  struct Case {
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect rect;
    Vector2 localPosition;
    const char* why;
  };
  // The parent is 400 × 200 with its pivot in the middle: its rect spans (-200, -100)..(200, 100).
  const Case cases[] = {
      {{0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {100, 50},
       {0, 0},
       {-50, -25, 100, 50},
       {0, 0},
       "centred"},
      {{0, 0},
       {0, 0},
       {0, 0},
       {100, 50},
       {10, 20},
       {0, 0, 100, 50},
       {-190, -80},
       "lower-left anchor and pivot"},
      {{0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {-20, -40},
       {0, 0},
       {-190, -80, 380, 160},
       {0, 0},
       "stretched with margins"},
      {{0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, -10}, {-200, -60, 400, 60}, {0, 90}, "top strip"},
      {{1, 0},
       {1, 0},
       {1, 0},
       {50, 50},
       {-5, 5},
       {-50, 0, 50, 50},
       {195, -95},
       "lower-right corner"},
      {{0.25f, 0},
       {0.75f, 1},
       {0, 0.5f},
       {10, 0},
       {0, 0},
       {0, -100, 210, 200},
       {-100, 0},
       "partial stretch, left pivot"},
  };
  RectTransform* parent = RectTransform::Create("Parent");
  parent->SetSizeDelta({400, 200});
  for (const Case& c : cases) {
    RectTransform* rt = RectTransform::Create(c.why, parent->transform());
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);
    ExpectRect(rt->rect(), c.rect, c.why);
    Vector3 lp = rt->transform()->localPosition();
    EXPECT_FLOAT_EQ(lp.x, c.localPosition.x) << c.why;
    EXPECT_FLOAT_EQ(lp.y, c.localPosition.y) << c.why;
  }
}

TEST_F(RectTransformTest, ChildrenFollowWhenTheParentIsResized) {
  RectTransform* parent = RectTransform::Create("Parent");
  parent->SetSizeDelta({400, 200});
  RectTransform* child = RectTransform::Create("Child", parent->transform());
  // The margins are left, bottom, right, top. They show up as offsets from the anchors, where the
  // right and top ones are negative because they point inwards.
  child->Stretch(10, 20, 30, 40);
  EXPECT_FLOAT_EQ(child->offsetMin().x, 10);
  EXPECT_FLOAT_EQ(child->offsetMin().y, 20);
  EXPECT_FLOAT_EQ(child->offsetMax().x, -30);
  EXPECT_FLOAT_EQ(child->offsetMax().y, -40);
  RectTransform* corner = RectTransform::Create("Corner", parent->transform());
  corner->SetAnchors({1, 1}, {1, 1});
  // Only the parent is touched from here on, so the children's new values must come from layout
  // alone. The child becomes 800 - 10 - 30 = 760 wide and 400 - 20 - 40 = 340 tall.
  parent->SetSizeDelta({800, 400});
  ExpectRect(child->rect(), {-380, -170, 760, 340}, "stretched child grows with its parent");
  Vector3 world[4];
  // Unequal margins shift the child's centre by (-10, -10), so its lower-left corner is at -380 -
  // 10 = -390 and -170 - 10 = -180. Corners run from lower left through upper left and upper right
  // to lower right, so 0 and 2 are opposite.
  child->GetWorldCorners(world);
  ExpectNear(world[0], {-390, -180, 0}, "lower-left inset by (10, 20)");
  ExpectNear(world[2], {370, 160, 0}, "upper-right inset by (30, 40)");
  ExpectNear(corner->transform()->localPosition(), {400, 200, 0},
             "anchored to the upper-right corner");
}

TEST_F(RectTransformTest, WorldCornersFollowTheParentTransform) {
  RectTransform* parent = RectTransform::Create("Parent");
  parent->transform()->SetLocalPosition({10, 0, 5});
  parent->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
  parent->transform()->SetLocalScale({2, 2, 2});
  RectTransform* rt = RectTransform::Create("Child", parent->transform());
  rt->SetSizeDelta({4, 2});
  // With the pivot in the lower-left corner, corner 0 is the child's own origin and shows the
  // parent's position alone. The upper-right corner (4, 2) turns to (-2, 4), doubles to (-4, 8)
  // and lands at (6, 8).
  rt->SetPivot({0, 0});
  Vector3 c[4];
  rt->GetWorldCorners(c);
  // Local (x, y) turns to (-y, x), doubles, then moves by (10, 0, 5).
  ExpectNear(c[0], {10, 0, 5}, "bottom-left");
  ExpectNear(c[1], {6, 0, 5}, "top-left");
  ExpectNear(c[2], {6, 8, 5}, "top-right");
  ExpectNear(c[3], {10, 8, 5}, "bottom-right");
}

// Code that moves the transform directly bypasses anchoredPosition. The next layout has to adopt
// the new place, otherwise it would put the object back at (5, 5).
TEST_F(RectTransformTest, AMoveOfTheTransformIsTakenIntoAnchoredPosition) {
  RectTransform* parent = RectTransform::Create("Parent");
  parent->SetSizeDelta({400, 200});
  RectTransform* rt = RectTransform::Create("Child", parent->transform());
  rt->SetAnchoredPosition({5, 5});
  rt->transform()->SetLocalPosition({25, -15, 3});  // e.g. a move tween
  parent->ApplyLayout();
  EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 25);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -15);
  ExpectNear(rt->transform()->localPosition(), {25, -15, 3},
             "the layout keeps the moved place and z");
  // After the resize the stored position must stay as it is. With centre anchors and a centred
  // parent pivot, a narrower parent does not shift the child either.
  parent->SetSizeDelta({200, 200});
  EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 25) << "a resize is not a move";
}

// The reference is the scaler's default of 1080 × 1920. For a 1080 × 1080 screen the width ratio
// is 1 and the height ratio 0.5625; match 0 takes the first, match 1 the second, and 0.5 blends
// them as powers to sqrt(0.5625) = 0.75, where a plain average would give about 0.78.
TEST(CanvasScalerTest, ReferenceResolutionMatchesWidthHeightOrBoth) {
  using Mode = CanvasScaler::ScreenMatchMode;
  struct Case {
    Vector2 screen;
    Mode mode;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{1080, 1920}, Mode::MatchWidthOrHeight, 0.0f, 1.0f},
      {{540, 960}, Mode::MatchWidthOrHeight, 0.5f, 0.5f},
      {{1080, 1080}, Mode::MatchWidthOrHeight, 0.0f, 1.0f},
      {{1080, 1080}, Mode::MatchWidthOrHeight, 1.0f, 0.5625f},
      {{1080, 1080}, Mode::MatchWidthOrHeight, 0.5f, 0.75f},
      {{2160, 1920}, Mode::MatchWidthOrHeight, 1.0f, 1.0f},
      // Expand keeps all of the reference on screen, Shrink covers the screen with it.
      {{1280, 720}, Mode::Expand, 0.0f, 0.375f},
      {{720, 1280}, Mode::Expand, 1.0f, 0.6667f},
      {{1280, 720}, Mode::Shrink, 0.0f, 1.1852f},
      {{720, 1280}, Mode::Shrink, 0.0f, 0.6667f},
  };
  // The scaler is used without a game object, as ComputeScaleFactor needs only the settings and
  // the screen size passed in.
  CanvasScaler scaler;
  for (const Case& c : cases) {
    scaler.screenMatchMode = c.mode;
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.scale, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " mode " << static_cast<int>(c.mode) << " match "
        << c.match;
  }
}

// A square reference in Expand mode scales by the short side: the same units in both
// orientations, and an OrientationLayout puts the object where each orientation wants it.
TEST(OrientationLayoutTest, TheLayoutFollowsTheScreensOrientation) {
  // This test has no fixture, so it resets the runtime itself, here and again at the end, to keep
  // its scene apart from other tests.
  engine::Runtime::Instance().Reset();
  SceneManager::CreateScene("Test");
  Input::SetScreenSize({720, 1280});
  RectTransform* root = RectTransform::Create("Canvas");
  root->gameObject()->AddComponent<Canvas>();
  auto* scaler = root->gameObject()->AddComponent<CanvasScaler>();
  // With a square reference the smaller ratio is 720 / 1080 in both orientations, which is why one
  // scale serves all the cases.
  scaler->referenceResolution = {1080, 1080};
  scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  RectTransform* panel = RectTransform::Create("Panel", root->transform());
  auto* layout = panel->gameObject()->AddComponent<OrientationLayout>();
  // The values are anchors, pivot, size, position and scale. In portrait, 660 units become 440
  // pixels and the bottom margin of 50 becomes 33.33.
  layout->portrait = {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {660, 660}, {0, 50}, 1};
  // In landscape, 800 units times the scale 0.5 times 2/3 make 266.67 pixels, and the right margin
  // of 60 becomes 40.
  layout->landscape = {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {800, 800}, {-60, 0}, 0.5f};
  layout->Apply();

  struct Case {
    Vector2 screen;
    Vector2 min, max;  // the panel's screen rectangle, pixels
  };
  // 2/3 of a pixel per unit on both screens; landscape halves the panel by its scale.
  const Case cases[] = {
      {{1280, 720}, {1280 - 40 - 266.67f, 360 - 133.33f}, {1280 - 40, 360 + 133.33f}},
      {{720, 1280}, {360 - 220, 33.33f}, {360 + 220, 33.33f + 440}},
      {{1280, 720}, {1280 - 40 - 266.67f, 360 - 133.33f}, {1280 - 40, 360 + 133.33f}},
  };
  for (const Case& c : cases) {
    Input::SetScreenSize(c.screen);
    // Apply is not called again after the loop starts; a single Step has to notice the new screen
    // size and update both the canvas scale and the layout.
    engine::Runtime::Instance().Step(1.0f / 60);
    Vector3 corners[4];
    panel->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, c.min.x, 0.5f) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(corners[0].y, c.min.y, 0.5f) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(corners[2].x, c.max.x, 0.5f) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(corners[2].y, c.max.y, 0.5f) << c.screen.x << "x" << c.screen.y;
  }
  engine::Runtime::Instance().Reset();
}

class ScreenPointTest : public UiWorld {};

TEST_F(ScreenPointTest, OverlayPointsMapToDesignUnitsOfTheRect) {
  RectTransform* panel = Panel("Panel", {540, 960}, {200, 100});
  Vector3 c[4];
  panel->GetWorldCorners(c);
  ExpectNear(c[0], {220, 455, 0}, "overlay world space is screen pixels (scale 0.5)");
  ExpectNear(c[2], {320, 505, 0}, "upper-right corner");

  struct Case {
    Vector2 screen;
    Vector2 local;
    bool inside;
  };
  // A local point is computed for points outside the rect as well, because the conversion is for
  // the whole plane. Only the containment test looks at the edges, with the lower and left ones
  // inside and the right one outside.
  const Case cases[] = {
      {{270, 480}, {0, 0}, true},         // centre
      {{280, 490}, {20, 20}, true},       // one pixel is two design units
      {{220, 455}, {-100, -50}, true},    // the lower-left edge belongs to the rect
      {{320, 480}, {100, 0}, false},      // the right edge does not
      {{219.5f, 480}, {-101, 0}, false},  // just outside
  };
  for (const Case& k : cases) {
    // Starts with values no case expects, so a call that reported success without writing a result
    // would be caught.
    Vector2 local{999, 999};
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, k.screen, nullptr, local));
    EXPECT_NEAR(local.x, k.local.x, 1e-3f) << k.screen.x << "," << k.screen.y;
    EXPECT_NEAR(local.y, k.local.y, 1e-3f) << k.screen.x << "," << k.screen.y;
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(panel, k.screen, nullptr),
              k.inside)
        << k.screen.x << "," << k.screen.y;
  }
}

TEST_F(ScreenPointTest, WorldCanvasPointsComeThroughTheCamera) {
  GameObject* camGo = Create("Camera");
  camGo->tag = "MainCamera";
  camGo->transform()->SetPosition({0, 0, -10});
  Camera* cam = camGo->AddComponent<Camera>();

  // A 2 × 1 world-unit canvas (200 × 100 units at scale 0.01), turned away from the camera.
  GameObject* ball = Create("Ball");
  ball->transform()->SetPosition({1, 0, 0});
  GameObject* cgo = Create("Face");
  cgo->transform()->SetParent(ball->transform(), false);
  auto* world = cgo->AddComponent<Canvas>();
  world->renderMode = RenderMode::WorldSpace;
  world->faceCamera = true;
  RectTransform* rt = world->rectTransform();
  rt->SetSizeDelta({200, 100});
  cgo->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
  // The canvas is a child of the ball and would turn with it. UpdateCanvases comes after the
  // rotation, so that facing the camera has the last word.
  ball->transform()->SetRotation(Quaternion::Euler(0, 70, 30));  // rolling
  Canvas::UpdateCanvases();

  EXPECT_NEAR(Quaternion::Dot(cgo->transform()->rotation(), cam->transform()->rotation()), 1.0f,
              1e-4f)
      << "a camera-facing canvas takes the camera's rotation";

  struct Case {
    Vector3 world;
    Vector2 local;
    bool inside;
  };
  // Offsets from the ball at x = 1 are divided by the scale 0.01: 0.5 becomes 50 units and 1.2
  // becomes 120, which is beyond the half width of 100.
  const Case cases[] = {
      {{1, 0, 0}, {0, 0}, true},
      {{1.5f, 0.25f, 0}, {50, 25}, true},
      {{2.2f, 0, 0}, {120, 0}, false},
  };
  for (const Case& k : cases) {
    // The screen point is made by the camera itself, so the test is a round trip from world to
    // screen and back onto the canvas plane.
    Vector3 s = cam->WorldToScreenPoint(k.world);
    Vector2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {s.x, s.y}, cam, local));
    EXPECT_NEAR(local.x, k.local.x, 0.05f);
    EXPECT_NEAR(local.y, k.local.y, 0.05f);
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rt, {s.x, s.y}, cam), k.inside);
  }

  // With the camera past the canvas, looking away, the plane is behind it.
  camGo->transform()->SetPosition({0, 0, 10});
  Vector2 local{7, 7};
  EXPECT_FALSE(
      RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {270, 480}, cam, local));
  EXPECT_FLOAT_EQ(local.x, 7) << "untouched on a miss";
}

}  // namespace
