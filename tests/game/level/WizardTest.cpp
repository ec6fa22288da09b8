// The wizard: easing toward the leading ball, the cast (one trigger, 0.2 s, one projectile per
// ball), projectile flight and hits, dance, death and the ragdoll.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/level/RagdollController.h"
#include "tests/game/level/LevelTestSupport.h"

namespace level_test {
namespace {

using engine::Quaternion;
using engine::Ref;
using engine::Transform;

class WizardTest : public LevelWorld {
 protected:
  // The level rolling with `count` balls dealt.
  MoveBalls* Rolling(int count) {
    OpenLevel([count] { engine::FindObjectOfType<MoveBalls>()->ballCount = count; });
    MoveBalls* chain = Chain();
    Step();
    EXPECT_TRUE(StepUntil([&] { return chain->ballsSpawnedTotal == count; }, 1000));
    Step();
    return chain;
  }
  int Projectiles() const {
    int n = 0;
    for (GameObject* go : engine::SceneManager::AllObjects()) n += go->name == "Blast";
    return n;
  }
  std::vector<Ref<Transform>> Targets(MoveBalls* chain) {
    std::vector<Ref<Transform>> out;
    for (auto& b : chain->ballList) out.push_back(b->transform());
    return out;
  }
};

TEST_F(WizardTest, LooksAtTheLeaderAboutTheVerticalAxisEasingByATenth) {
  OpenLevel();
  WizardController* wizard = Wizard();
  Transform* t = wizard->transform();
  Quaternion start = t->rotation();
  Vector3 far = t->position() + Vector3(10, -50, 0);  // far below, to the right
  wizard->LookAt(far);
  EXPECT_EQ(t->rotation(), Quaternion::Lerp(start, Quaternion::LookRotation({1, 0, 0}), 0.1f));
  for (int i = 0; i < 200; ++i) wizard->LookAt(far);
  Vector3 forward = t->forward();
  EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
  EXPECT_NEAR(forward.x, 1.0f, 1e-4f);

  // While the chain rolls the wizard turns a tenth of the way each frame toward the leader.
  MoveBalls* chain = Rolling(1);
  t = Wizard()->transform();
  Quaternion before = t->rotation();
  Step();
  Vector3 lead = chain->ballList[0]->transform()->position();
  Vector3 flat = Vector3(lead.x, t->position().y, lead.z) - t->position();
  EXPECT_EQ(t->rotation(),
            Quaternion::Lerp(before, Quaternion::LookRotation(flat.normalized()), 0.1f));
}

TEST_F(WizardTest, ThreeTargetsOneTriggerOneWaitThreeProjectilesTogether) {
  MoveBalls* chain = Rolling(3);
  WizardController* wizard = Wizard();
  engine::Animator* animator = wizard->GetComponent<engine::Animator>();
  ASSERT_EQ(animator->GetCurrentStateName(), "Idle");
  chain->pause = true;       // keep the balls still so the facing can be checked
  wizard->ballSpeed = 0.5f;  // slow: the projectiles stay in flight
  double castAt = engine::Time::time();
  wizard->HitTargets(Targets(chain));
  Step();
  EXPECT_EQ(animator->GetCurrentStateName(), "Cast");
  int frames = 0;
  while (Projectiles() == 0) {
    ASSERT_LT(++frames, 60);
    Step();
  }
  EXPECT_GE(engine::Time::time() - castAt, 0.2 - 1e-6);
  EXPECT_LT(engine::Time::time() - castAt, 0.2 + 1.5 / 60);
  EXPECT_EQ(Projectiles(), 3);
  // Facing: the mean of the horizontal directions to the balls.
  Vector3 sum;
  for (auto& b : chain->ballList) {
    Vector3 d = (b->transform()->position() - wizard->transform()->position()).normalized();
    sum = sum + Vector3(d.x, 0, d.z);
  }
  Vector3 expected = sum.normalized(), forward = wizard->transform()->forward();
  EXPECT_NEAR(forward.x, expected.x, 1e-4f);
  EXPECT_NEAR(forward.z, expected.z, 1e-4f);
  StepFor(0.5f);
  EXPECT_EQ(Projectiles(), 3);  // one cast, no second volley
}

TEST_F(WizardTest, ProjectilesFlyAtBallSpeedAndHitOneAboveTheBall) {
  MoveBalls* chain = Rolling(1);
  chain->pause = true;
  WizardController* wizard = Wizard();
  wizard->ballSpeed = 1;
  GlyphBall* ball = chain->ballList[0].get();
  std::vector<GlyphBall*> hits;
  WizardController::OnGlyphHit.Add(this, [&](GlyphBall* g) { hits.push_back(g); });
  wizard->HitTargets(Targets(chain));
  ASSERT_TRUE(StepUntil([&] { return Projectiles() > 0; }, 30, 0.02f));
  GameObject* blast = Named("Blast");
  Vector3 last = blast->transform()->position();
  for (int i = 0; i < 10; ++i) {
    Step(0.02f);
    Vector3 now = blast->transform()->position();
    EXPECT_NEAR((now - last).magnitude(), 0.02f, 1e-5f);
    last = now;
  }
  // Quicker now; the hit comes once the projectile is within 0.5 of the point above the ball.
  wizard->ballSpeed = 30;
  Vector3 aim = ball->transform()->position() + Vector3(0, 1, 0);
  Ref<GameObject> flying = blast;
  ASSERT_TRUE(StepUntil([&] { return !hits.empty(); }, 200, 0.02f));
  EXPECT_EQ(hits[0], ball);
  EXPECT_LE((last - aim).magnitude(), 30 * 0.02f * 200);
  Step();
  EXPECT_FALSE(flying);
  EXPECT_EQ(chain->ballsDestroyed, 1);
  WizardController::OnGlyphHit.Remove(this);
}

TEST_F(WizardTest, FastProjectilesHitTheirBallsAtEveryFrameLength) {
  // At 16 per second a frame longer than 1/16 s carries a projectile across the 0.5 hit zone;
  // it must stop on the aim point instead of circling it.
  for (float dt : {1 / 120.0f, 1 / 60.0f, 1 / 15.0f, 0.1f, 0.25f}) {
    SCOPED_TRACE(dt);
    MoveBalls* chain = Rolling(3);
    chain->pause = true;
    WizardController* wizard = Wizard();
    wizard->ballSpeed = 16;
    float farthest = 0;
    for (auto& b : chain->ballList)
      farthest = std::max(
          farthest, (b->transform()->position() + Vector3(0, 1, 0) - wizard->castParent->position())
                        .magnitude());
    wizard->HitTargets(Targets(chain));
    const int frames = static_cast<int>((0.2f + farthest / 16) / dt) + 4;
    EXPECT_TRUE(StepUntil([&] { return chain->ballsDestroyed == 3; }, frames, dt))
        << chain->ballsDestroyed << " of 3 hit after " << frames << " frames";
    Step(dt);
    EXPECT_EQ(Projectiles(), 0);
  }
}

TEST_F(WizardTest, AProjectileStartingWithinHalfAUnitHitsOnItsFirstStep) {
  MoveBalls* chain = Rolling(1);
  chain->pause = true;
  WizardController* wizard = Wizard();
  GlyphBall* ball = chain->ballList[0].get();
  // Off the wizard, so the cast's turn toward the ball doesn't carry it away.
  wizard->castParent->SetParent(nullptr);
  wizard->castParent->SetPosition(ball->transform()->position() + Vector3(0.3f, 1, 0));
  long hitFrame = -1, firstProjectileFrame = -1;
  WizardController::OnGlyphHit.Add(this,
                                   [&](GlyphBall*) { hitFrame = engine::Time::frameCount(); });
  wizard->HitTargets(Targets(chain));
  for (int i = 0; i < 30 && hitFrame < 0; ++i) {
    Step();
    if (Projectiles() > 0 && firstProjectileFrame < 0)
      firstProjectileFrame = engine::Time::frameCount();
  }
  EXPECT_GT(hitFrame, 0);
  EXPECT_EQ(firstProjectileFrame, -1);  // created and gone within the frame of the hit
  EXPECT_EQ(chain->ballsDestroyed, 1);
  WizardController::OnGlyphHit.Remove(this);
}

TEST_F(WizardTest, ABallGoneBeforeItsProjectileArrivesIsNotHit) {
  MoveBalls* chain = Rolling(2);
  chain->pause = true;
  WizardController* wizard = Wizard();
  wizard->ballSpeed = 0.5f;
  int hits = 0;
  WizardController::OnGlyphHit.Add(this, [&](GlyphBall*) { ++hits; });
  std::vector<Ref<Transform>> targets = Targets(chain);
  wizard->HitTargets({targets[0]});
  ASSERT_TRUE(StepUntil([&] { return Projectiles() == 1; }, 60));
  engine::Object::Destroy(targets[0]->gameObject());
  Step();  // the ball goes at the end of this frame
  Step();  // the projectile finds it gone and goes too
  Step();
  EXPECT_EQ(Projectiles(), 0);
  EXPECT_EQ(hits, 0);
  // A cast at a list whose balls are all gone sends nothing.
  wizard->HitTargets({targets[0]});
  StepFor(0.5f);
  EXPECT_EQ(Projectiles(), 0);
  WizardController::OnGlyphHit.Remove(this);
}

TEST_F(WizardTest, DancesOnAWinDiesOnALossAndHandsItsPoseToTheRagdoll) {
  OpenLevel();
  Step();
  WizardController* wizard = Wizard();
  engine::Animator* animator = wizard->GetComponent<engine::Animator>();
  EventManager::Instance().TriggerEvent(GameEventType::PLAYER_WON);
  Step();
  EXPECT_EQ(animator->GetCurrentStateName(), "Dance");
  EventManager::Instance().TriggerEvent(GameEventType::PLAYER_FAILED);
  Step();
  EXPECT_EQ(animator->GetCurrentStateName(), "Death");

  Transform* arm = wizard->root->Find("Arm");
  wizard->root->SetRotation(Quaternion::Euler(-30, 10, 0));
  arm->SetLocalRotation(Quaternion::Euler(0, 0, 45));
  wizard->Ragdoll();
  EXPECT_FALSE(wizard->gameObject()->activeSelf());
  GameObject* ragdoll = Named("WizardRagdoll");
  ASSERT_NE(ragdoll, nullptr);
  EXPECT_EQ(ragdoll->transform()->position(), wizard->transform()->position());
  RagdollController* controller = ragdoll->GetComponent<RagdollController>();
  Transform* ragdollArm = controller->root->Find("Arm");
  auto same = [](Quaternion a, Quaternion b) {
    return std::fabs(Quaternion::Dot(a, b)) > 1 - 1e-6f;
  };
  EXPECT_TRUE(same(controller->root->rotation(), wizard->root->rotation()));
  EXPECT_TRUE(same(ragdollArm->rotation(), arm->rotation()));
}

}  // namespace
}  // namespace level_test
