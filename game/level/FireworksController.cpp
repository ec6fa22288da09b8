#include "game/level/FireworksController.h"

#include "game/spine/EventManager.h"

void FireworksController::OnEnable() {
  EventManager::Instance().StartListening(GameEventType::PLAYER_WON, this,
                                          &FireworksController::PlayerWon);
}

void FireworksController::OnDisable() {
  EventManager::Instance().StopListening(GameEventType::PLAYER_WON, this,
                                         &FireworksController::PlayerWon);
}

void FireworksController::PlayerWon() {
  for (const auto& effect : winParticles)
    if (engine::ParticleSystem* particles = effect.get()) particles->Play();
}
