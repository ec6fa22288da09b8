#include "game/level/WizardController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "game/level/GlyphBall.h"
#include "game/level/RagdollController.h"
#include "game/spine/EventManager.h"

using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {
constexpr float kLookBlend = 0.1f;    // share of the remaining turn taken per call
constexpr float kCastDelay = 0.2f;    // seconds from the "Cast" trigger to the projectiles
constexpr float kHitDistance = 0.5f;  // a projectile this close to its aim point hits
const Vector3 kAimOffset{0, 1, 0};    // projectiles aim 1 above the ball's centre
}  // namespace

void WizardController::OnEnable() {
  auto& bus = EventManager::Instance();
  Subscribe(bus.EventOf(GameEventType::PLAYER_WON), &WizardController::PlayerWon);
  Subscribe(bus.EventOf(GameEventType::PLAYER_FAILED), &WizardController::PlayerLost);
}

void WizardController::Start() { wizardAnimation = GetComponent<engine::Animator>(); }

void WizardController::Trigger(const char* name) {
  if (engine::Animator* animator = wizardAnimation.get()) animator->SetTrigger(name);
}

void WizardController::LookAt(Vector3 target) {
  Transform* self = transform();
  Vector3 position = self->position();
  target.y = position.y;  // turn about the vertical axis only
  Vector3 direction = (target - position).normalized();
  Quaternion toward = Quaternion::LookRotation(direction);
  self->SetRotation(Quaternion::Lerp(self->rotation(), toward, kLookBlend));
}

void WizardController::HitTargets(const std::vector<Ref<Transform>>& targets) {
  if (targets.empty()) return;
  StartCoroutine(CastRoutine(targets));
}

engine::Coroutine WizardController::CastRoutine(std::vector<Ref<Transform>> targets) {
  Trigger("Cast");
  co_await engine::WaitForSeconds{kCastDelay};

  Vector3 position = transform()->position();
  Vector3 sum;
  for (const Ref<Transform>& target : targets) {
    if (!target) continue;
    Vector3 d = (target->position() - position).normalized();
    sum.x += d.x;
    sum.z += d.z;
  }
  // Averaged over every entry, gone ones included; only the direction matters to the facing.
  transform()->SetRotation(Quaternion::LookRotation(sum / static_cast<float>(targets.size())));

  for (const Ref<Transform>& target : targets)
    if (target) StartCoroutine(ProjectileRoutine(target));
}

engine::Coroutine WizardController::ProjectileRoutine(Ref<Transform> target) {
  if (!target) co_return;
  Vector3 position = castParent ? castParent->position() : transform()->position();
  // Without a template the projectile still flies, unseen, so the cast is not lost.
  Ref<engine::GameObject> projectile;
  if (blastTemplate) {
    projectile = engine::Instantiate(blastTemplate);
    if (projectile) projectile->transform()->SetPosition(position);
  }

  while (target) {
    if (projectile) position = projectile->transform()->position();
    Vector3 aim = target->position() + kAimOffset;
    Vector3 toAim = aim - position;
    if (toAim.magnitude() <= kHitDistance) break;
    // Never past the aim point: a long frame (a slow phone) would jump across the hit zone and
    // back for ever.
    const float step = std::min(ballSpeed * engine::Time::deltaTime(), toAim.magnitude());
    position = position + toAim.normalized() * step;
    if (projectile) projectile->transform()->SetPosition(position);
    co_await engine::WaitForEndOfFrame{};
  }

  if (projectile) engine::Object::Destroy(projectile.get());
  if (!target || OnGlyphHit.empty()) co_return;
  if (GlyphBall* ball = target->GetComponent<GlyphBall>()) OnGlyphHit.Invoke(ball);
}

void WizardController::PlayerWon() { Trigger("Dance"); }

void WizardController::PlayerLost() { Trigger("Death"); }

void WizardController::Ragdoll() {
  if (ragdollTemplate) {
    engine::GameObject* ragdoll =
        engine::Instantiate(ragdollTemplate, transform()->position(), transform()->rotation());
    if (ragdoll)
      if (RagdollController* controller = ragdoll->GetComponent<RagdollController>())
        controller->SetBoneRotations(root.get());
  }
  gameObject()->SetActive(false);
}
