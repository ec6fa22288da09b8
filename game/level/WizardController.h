#pragma once
// The player's avatar: faces the leading ball while the chain rolls, and casts at the balls a
// recognised glyph targets: "Cast" animation, 0.2 s later one projectile per ball, all at once.
// A projectile that reaches the point 1 above its ball announces the hit through OnGlyphHit;
// the ball chain destroys the ball. Dances on PLAYER_WON, dies on PLAYER_FAILED.
// Depends on: engine/core, engine/render (Animator), engine/scene (templates), EventManager,
// GlyphBall, RagdollController.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/scene/Prefab.h"

class GlyphBall;

class WizardController : public engine::Behaviour {
 public:
  // A projectile reached its ball (which still existed).
  static inline engine::Event<GlyphBall*> OnGlyphHit;

  engine::Prefab blastTemplate;               // the projectile (scene)
  engine::Prefab ragdollTemplate;             // carries a RagdollController (scene)
  engine::Ref<engine::Transform> castParent;  // where projectiles start (scene)
  engine::Ref<engine::Transform> root;        // root bone of the wizard's skeleton (scene)
  float ballSpeed = 1;                        // projectile speed, distance per second
  engine::Ref<engine::Animator> wizardAnimation;

  // Eases the facing toward `target` about the vertical axis by 0.1 per call; the ball chain
  // calls it once per frame, so the turn speed follows the frame rate.
  void LookAt(engine::Vector3 target);
  // Starts a cast at the given balls; an empty list casts nothing.
  void HitTargets(const std::vector<engine::Ref<engine::Transform>>& targets);
  void PlayerWon();
  void PlayerLost();
  // Replaces the wizard by its ragdoll in the same pose. No code of the game calls it.
  void Ragdoll();

  void OnEnable() override;
  void Start() override;

  template <class Archive> void Reflect(Archive& a) {
    a("blastTemplate", blastTemplate);
    a("ragdollTemplate", ragdollTemplate);
    a("castParent", castParent);
    a("root", root);
    a("ballSpeed", ballSpeed);
  }

 private:
  engine::Coroutine CastRoutine(std::vector<engine::Ref<engine::Transform>> targets);
  engine::Coroutine ProjectileRoutine(engine::Ref<engine::Transform> target);
  void Trigger(const char* name);
};
