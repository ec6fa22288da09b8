/*
 * Listens for PLAYER_WON while handling enable, and starts the listed particle systems in
 * response, skipping empty references.
 */
#include "game/level/FireworksController.h"

#include "game/spine/EventManager.h"

void FireworksController::OnEnable() {
  Subscribe(EventManager::Instance().EventOf(GameEventType::PLAYER_WON),
            &FireworksController::PlayerWon);
}

void FireworksController::PlayerWon() {
  for (const auto& effect : winParticles)
    if (engine::ParticleSystem* particles = effect.get()) particles->Play();
}
