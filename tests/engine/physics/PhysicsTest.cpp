// Raycasts against box, sphere and mesh colliders: hit point, normal, distance, layers, and
// colliders following their objects.
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/HeadlessWorld.h"

namespace {

using engine::Physics;
using engine::Quaternion;
using engine::RaycastHit;
using engine::Vector3;

// Also covers expected values that are rounded themselves, such as 1.41421 for the square root of
// 2.
constexpr float kTol = 1e-3f;

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kTol) << what;
  EXPECT_NEAR(actual.y, expected.y, kTol) << what;
  EXPECT_NEAR(actual.z, expected.z, kTol) << what;
}

class PhysicsTest : public HeadlessWorld {
 protected:
  // The box in the world measures size times scale, so a test can reach the same extent through
  // either. It stays in the way of later rays until its object is destroyed.
  engine::BoxCollider* Box(Vector3 position, Vector3 size, Vector3 scale = Vector3::one(),
                           Quaternion rotation = Quaternion::identity()) {
    GameObject* go = Create("Box");
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(rotation);
    go->transform()->SetLocalScale(scale);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    return box;
  }
  // A 10 x 10 square in the local xz plane, two triangles.
  engine::MeshCollider* Ground(Vector3 position) {
    GameObject* go = Create("Ground");
    go->transform()->SetPosition(position);
    auto* mesh = go->AddComponent<engine::MeshCollider>();
    // The triangles share the diagonal from vertex 0 to vertex 2. In this index order the cross
    // product of their edges points to +y, so a ray from below meets their back.
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    return mesh;
  }
};

TEST_F(PhysicsTest, RayHitsBoxesAtTheirSurface) {
  struct Case {
    const char* why;
    Vector3 position, size, scale;
    Quaternion rotation;
    Vector3 origin, direction, point, normal;
  };
  // A face lies at the centre plus half of size times scale: 5 + 2 / 2 = 6 for the side face and 1
  // * 6 / 2 = 3 for the scaled box. Turned by 45 degrees about z, the 2 x 2 section stands on a
  // corner, so its top is half a diagonal up, the square root of 2.
  const Case cases[] = {
      {"top face from above",
       {0, 0, 0},
       {2, 2, 2},
       {1, 1, 1},
       Quaternion::identity(),
       {0.3f, 10, 0.2f},
       {0, -1, 0},
       {0.3f, 1, 0.2f},
       {0, 1, 0}},
      {"side face along -x",
       {5, 0, 0},
       {2, 4, 2},
       {1, 1, 1},
       Quaternion::identity(),
       {20, 1, 0},
       {-1, 0, 0},
       {6, 1, 0},
       {1, 0, 0}},
      {"scaled with its object",
       {0, 0, 0},
       {1, 1, 1},
       {1, 6, 1},
       Quaternion::identity(),
       {0, 10, 0},
       {0, -1, 0},
       {0, 3, 0},
       {0, 1, 0}},
      {"turned with its object",
       {0, 0, 0},
       {2, 2, 2},
       {1, 1, 1},
       Quaternion::Euler(0, 0, 45),
       {0, 10, 0},
       {0, -1, 0},
       {0, 1.41421f, 0},
       {0, 1, 0}},
  };
  for (const Case& c : cases) {
    engine::BoxCollider* box = Box(c.position, c.size, c.scale, c.rotation);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, 100, Physics::AllLayers, hit)) << c.why;
    ExpectNear(hit.point, c.point, c.why);
    EXPECT_EQ(hit.collider, box) << c.why;
    EXPECT_NEAR(hit.distance, Vector3::Distance(c.origin, c.point), kTol) << c.why;
    // The turned box is hit right on an edge, where two faces meet and neither normal is the one
    // answer, so its normal is not compared.
    if (c.rotation == Quaternion::identity()) ExpectNear(hit.normal, c.normal, c.why);
    // The boxes of several cases overlap at the origin, so each must be gone before the next ray
    // is cast.
    engine::Object::DestroyImmediate(box->gameObject());
  }
}

TEST_F(PhysicsTest, RayHitsMeshFromEitherSideWithNormalFacingTheRay) {
  engine::MeshCollider* ground = Ground({0, 2, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 10, -2}, {0, -1, 0}, 100, Physics::AllLayers, hit));
  ExpectNear(hit.point, {1, 2, -2}, "from above");
  ExpectNear(hit.normal, {0, 1, 0}, "from above");
  EXPECT_NEAR(hit.distance, 8, kTol);
  EXPECT_EQ(hit.transform(), ground->transform());

  // The same point from the other side: the normal flips to -y, so it follows the ray and not the
  // winding of the triangles.
  ASSERT_TRUE(Physics::Raycast({1, -10, -2}, {0, 1, 0}, 100, Physics::AllLayers, hit));
  ExpectNear(hit.point, {1, 2, -2}, "from below");
  ExpectNear(hit.normal, {0, -1, 0}, "from below");

  // The mesh ends at x = 5, so a ray at x = 6 passes it.
  EXPECT_FALSE(Physics::Raycast({6, 10, 0}, {0, -1, 0}, 100, Physics::AllLayers, hit))
      << "beside the mesh";
}

TEST_F(PhysicsTest, ClosestColliderWinsAndSphereScalesWithItsObject) {
  // This box is on the ray too, with its top at y = 1. The ball's top at 5 + 0.5 * 2 = 6 is nearer
  // to the start at y = 20 and must win, although the box was created first.
  Box({0, 0, 0}, {2, 2, 2});
  GameObject* ball = Create("Ball");
  ball->transform()->SetPosition({0, 5, 0});
  ball->transform()->SetLocalScale({2, 2, 2});
  auto* sphere = ball->AddComponent<engine::SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, 100, Physics::AllLayers, hit));
  EXPECT_EQ(hit.collider, sphere);
  ExpectNear(hit.point, {0, 6, 0}, "radius 0.5 scaled by 2");
  ExpectNear(hit.normal, {0, 1, 0}, "sphere top");
}

TEST_F(PhysicsTest, LayerMaskAndDistanceLimitFilterHits) {
  engine::BoxCollider* box = Box({0, 0, 0}, {2, 2, 2});
  box->gameObject()->layer = 8;
  RaycastHit hit;
  // The mask has one bit per layer, so ~(1 << 8) admits every layer except 8.
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, ~(1 << 8), hit)) << "masked layer";
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, 1 << 8, hit)) << "its own layer";
  // The top face is at y = 1, 9 units from the start, so a limit of 8.5 ends just before it.
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 8.5f, Physics::AllLayers, hit))
      << "too short";
  // A zero vector cannot be normalized; the expected answer is a plain miss.
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 0, 0}, 100, Physics::AllLayers, hit))
      << "zero direction";

  box->gameObject()->layer = Physics::kIgnoreRaycastLayer;
  // This overload takes no mask and uses the default one. The cast with AllLayers below still
  // hits, so the layer is left out by that default and not by the collider.
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit))
      << "default layers skip Ignore Raycast";
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Physics::AllLayers, hit));
}

// No Step runs between a change and the next ray, so a cast must see the current position, size
// and state at once.
TEST_F(PhysicsTest, CollidersFollowTheirObjectsStateAndLifetime) {
  engine::BoxCollider* box = Box({0, 0, 0}, {2, 2, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Physics::AllLayers, hit));
  box->transform()->SetPosition({0, 4, 0});
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Physics::AllLayers, hit));
  ExpectNear(hit.point, {0, 5, 0}, "moved");
  box->size = {2, 6, 2};
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Physics::AllLayers, hit));
  // The centre stays at y = 4 and the new height is 6, so the top is at 4 + 3 = 7.
  ExpectNear(hit.point, {0, 7, 0}, "resized");

  box->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Physics::AllLayers, hit))
      << "disabled";
  // Enabled again before the object is deactivated, so the next miss has a single cause.
  box->SetEnabled(true);
  box->gameObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Physics::AllLayers, hit))
      << "inactive object";
  box->gameObject()->SetActive(true);
  // Shows that the box can be hit again; otherwise the miss after its destruction could stem from
  // the earlier deactivation.
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Physics::AllLayers, hit));
  engine::Object::DestroyImmediate(box->gameObject());
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Physics::AllLayers, hit))
      << "destroyed";
  // The misses alone would not reveal a destroyed collider that is still registered; the count
  // does.
  EXPECT_EQ(Physics::colliderCount(), 0);
}

TEST_F(PhysicsTest, RayStartingInsideABoxDoesNotHitIt) {
  Box({0, 0, 0}, {2, 2, 2});
  RaycastHit hit;
  // The ray would leave through the bottom face at y = -1, but a face met from inside does not
  // count as a hit. This differs from the mesh, which is hit from both sides.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, -1, 0}, 100, Physics::AllLayers, hit));
}

TEST_F(PhysicsTest, CollidersLoadFromSceneFiles) {
  // Must come before LoadJson, which has to create the colliders from the type names in the file.
  engine::RegisterPhysicsComponents();
  const engine::Json file = engine::Json::parse(R"({"name": "Colliders", "objects": [
    {"id": 1, "name": "Floor", "transform": {"position": [0, -1, 0]}, "components": [
      {"type": "MeshCollider", "vertices": [[-5, 0, -5], [5, 0, -5], [5, 0, 5], [-5, 0, 5]],
       "triangles": [0, 2, 1, 0, 3, 2]}]},
    {"id": 2, "name": "Crate", "layer": 8, "transform": {"position": [3, 0, 0]}, "components": [
      {"type": "BoxCollider", "size": [1, 4, 1]}]}]})");
  engine::FileError error;
  ASSERT_TRUE(engine::SceneFile::LoadJson(file, *scene, "colliders", &error)) << error.ToString();
  RaycastHit hit;
  // The crate covers x from 2.5 to 3.5, so a ray at x = 0 passes it and reaches the floor at y =
  // -1.
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Physics::AllLayers, hit));
  ExpectNear(hit.point, {0, -1, 0}, "floor mesh");
  // The mask admits the crate's layer 8, and the crate's top is at 0 + 4 / 2 = 2.
  ASSERT_TRUE(Physics::Raycast({3, 10, 0}, {0, -1, 0}, 100, 1 << 8, hit));
  ExpectNear(hit.point, {3, 2, 0}, "crate on layer 8");
}

}  // namespace
