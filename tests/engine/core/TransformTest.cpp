/*
 * Checks how position, rotation and scale combine through parents, and which pose survives a
 * change of parent. The second argument of SetParent decides that: true keeps the world pose,
 * false the local one. Poses are compared within a tolerance because they go through float
 * rotations and matrix products.
 */
#include "tests/engine/HeadlessWorld.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
using Transforms = HeadlessWorld;
}  // namespace

TEST_F(Transforms, WorldPoseComposesThroughParents) {
  Transform* p = Create("p")->transform();
  Transform* c = Create("c")->transform();
  p->SetPosition({1, 2, 3});
  p->SetRotation(Quaternion::Euler(0, 90, 0));
  p->SetLocalScale({2, 2, 2});
  c->SetParent(p, false);
  c->SetLocalPosition({0, 0, 1});
  // Yaw 90 turns local +z into world +x; scale 2 doubles it.
  ExpectNear(c->position(), {3, 2, 3});
  ExpectNear(c->forward(), {1, 0, 0});
  ExpectNear(c->InverseTransformPoint(c->position()), {0, 0, 0});
  // Undoes the parent step by step: (3, 2, 3) minus (1, 2, 3) is (2, 0, 0), turned back (0, 0, 2),
  // and halved (0, 0, 1).
  ExpectNear(p->InverseTransformPoint(c->position()), {0, 0, 1});
  ExpectNear(p->TransformDirection({0, 0, 1}), {1, 0, 0});
  // Unlike TransformDirection, this applies the scale, so the length becomes 2. Neither adds the
  // position.
  ExpectNear(p->TransformVector({0, 0, 1}), {2, 0, 0});
  ExpectNear(p->InverseTransformDirection({1, 0, 0}), {0, 0, 1});
  Matrix4x4 round = p->localToWorldMatrix() * p->worldToLocalMatrix();
  ExpectNear(round.MultiplyPoint3x4({5, -6, 7}), {5, -6, 7});
}

TEST_F(Transforms, ReparentKeepsWorldPoseOrLocalPose) {
  Transform* p = Create("p")->transform();
  p->SetPosition({10, 0, 0});
  p->SetRotation(Quaternion::Euler(0, 0, 90));
  Transform* a = Create("a")->transform();
  a->SetPosition({1, 1, 1});
  a->SetParent(p, true);
  ExpectNear(a->position(), {1, 1, 1});
  EXPECT_EQ(p->childCount(), 1);
  EXPECT_EQ(p->GetChild(0), a);
  Transform* b = Create("b")->transform();
  b->SetLocalPosition({1, 0, 0});
  b->SetParent(p, false);
  ExpectNear(b->localPosition(), {1, 0, 0});
  // Roll 90 turns local +x into world +y, so b lands at (10, 0, 0) + (0, 1, 0).
  ExpectNear(b->position(), {10, 1, 0});
  b->SetParent(nullptr, true);
  ExpectNear(b->position(), {10, 1, 0});
  EXPECT_EQ(p->childCount(), 1);
  EXPECT_THROW(p->GetChild(1), std::out_of_range);
  // a is already a child of p, so this would close a loop in the hierarchy.
  EXPECT_THROW(p->SetParent(a), std::invalid_argument);
}

TEST_F(Transforms, FindsChildrenByPath) {
  Transform* root = Create("spline")->transform();
  Transform* p = Create("p")->transform();
  Transform* p1 = Create("p1")->transform();
  p->SetParent(root);
  p1->SetParent(p);
  // Paths start below the transform that is asked and leave out its own name.
  EXPECT_EQ(root->Find("p/p1"), p1);
  EXPECT_EQ(root->Find("p"), p);
  EXPECT_EQ(root->Find("nope"), nullptr);
  EXPECT_EQ(p1->root(), root);
}
