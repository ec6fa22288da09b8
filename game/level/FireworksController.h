#pragma once
// The level's celebration: plays every firework of the scene when the level is won.
// Depends on: engine/core, engine/render (ParticleSystem), EventManager.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

class FireworksController : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::ParticleSystem>> winParticles;  // (scene)

  // Starts every effect of winParticles, in order; a second win plays them again.
  void PlayerWon();

  void OnEnable() override;

  template <class Archive> void Reflect(Archive& a) { a("winParticles", winParticles); }
};
