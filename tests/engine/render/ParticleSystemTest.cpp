// Particle simulation (no drawing).
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/HeadlessWorld.h"

using namespace engine;

namespace {

class ParticleTest : public HeadlessWorld {
 protected:
  ParticleSystem* Make() {
    auto* ps = Create("Effect")->AddComponent<ParticleSystem>();
    ps->Stop(true, true);
    // With continuous emission at zero, every particle counted below comes from a burst or an
    // explicit Emit, which makes the counts exact.
    ps->rateOverTime = 0;
    ps->looping = false;
    ps->duration = 1;
    ps->startLifetime = 0.5f;
    ps->startSpeed = 2;
    return ps;
  }
};

TEST_F(ParticleTest, BurstsFireOncePerCycleAndParticlesDieAfterTheirLifetime) {
  auto* ps = Make();
  ps->bursts = {{0.0f, 5}, {0.3f, 3}};
  ps->Play();
  Step(0.1f);
  EXPECT_EQ(ps->particleCount(), 5);
  Step(0.3f);  // passes 0.3
  EXPECT_EQ(ps->particleCount(), 8);
  // The clock now stands at 0.6, so the three particles from the burst at 0.3 still have part of
  // their 0.5 lifetime left.
  Step(0.2f);  // the first five are 0.5 s old
  EXPECT_EQ(ps->particleCount(), 3);
  StepFor(1.0f, 0.1f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying()) << "a non-looping system ends once its particles are gone";
  // Looping: a long step spanning two cycles fires the bursts of both.
  ps->looping = true;
  // This outlasts the 2.5 simulated below, so nothing dies and the count equals the total ever
  // fired.
  ps->startLifetime = 10;
  ps->Play();
  ps->Simulate(2.5f);  // cycles at 0, 1 and 2; the last one reaches past 0.3 too
  EXPECT_EQ(ps->particleCount(), 3 * (5 + 3));
}

TEST_F(ParticleTest, SpeedGravityShapeAndOverLifetimeCurves) {
  auto* ps = Make();
  ps->shape = ParticleShape::Cone;
  ps->shapeAngle = 0;
  ps->shapeRadius = 0;
  ps->gravityModifier = 1;
  ps->startSize = 2;
  ps->sizeOverLifetime = {{0, 1}, {1, 0}};
  ps->colorOverLifetime = {{0, Color::white()}, {1, Color(1, 1, 1, 0)}};
  // Forward now points along +y, so the launch speed and gravity act on one axis and the y
  // velocity alone can be checked.
  ps->transform()->SetRotation(Quaternion::LookRotation(Vector3::up()));
  ps->Emit(1);
  ASSERT_EQ(ps->particleCount(), 1);
  EXPECT_TRUE(ps->particles()[0].velocity == Vector3(0, 2, 0))
      << "cone of angle 0 fires along forward";
  ps->Simulate(0.25f);
  const Particle& p = ps->particles()[0];
  // A quarter second is half of the 0.5 lifetime: size is 2 * 0.5 = 1, alpha 0.5, and y velocity 2
  // - 2.4525 = -0.4525.
  EXPECT_NEAR(p.velocity.y, 2.0f - 9.81f * 0.25f, 1e-4f);
  EXPECT_NEAR(p.size, 1.0f, 1e-5f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
  // Sphere: starts inside the radius, flies away from the centre.
  ps->Clear();
  ps->shape = ParticleShape::Sphere;
  ps->shapeRadius = 1;
  ps->gravityModifier = 0;
  ps->Emit(50);
  for (const Particle& q : ps->particles()) {
    EXPECT_LE((q.position - ps->transform()->position()).magnitude(), 1.0f + 1e-5f);
    EXPECT_NEAR(q.velocity.magnitude(), 2.0f, 1e-4f);
  }
  ps->maxParticles = 50;
  // The system already holds its maximum of 50, so the count must stay there instead of reaching
  // 60.
  ps->Emit(10);
  EXPECT_EQ(ps->particleCount(), 50);
}

}  // namespace
