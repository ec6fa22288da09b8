/*
 * Turns game events into sounds and vibration: wins, losses, hits and casts arrive through
 * subscriptions made in OnEnable, while stroke starts are found by polling in Update. Play and
 * Vibrate check the player's settings on each call.
 */
#include "game/level/GameSounds.h"

#include "engine/audio/Audio.h"
#include "game/level/MoveBalls.h"
#include "game/level/WizardController.h"
#include "game/spine/EventManager.h"
#include "game/spine/GameManager.h"

void GameSounds::OnEnable() {
  EventManager& bus = EventManager::Instance();
  Subscribe(bus.EventOf(GameEventType::PLAYER_WON), &GameSounds::PlayerWon);
  Subscribe(bus.EventOf(GameEventType::PLAYER_FAILED), &GameSounds::PlayerFailed);
  Subscribe(WizardController::OnGlyphHit, &GameSounds::BallHit);
  // Without a glyphInput at this moment, casts stay silent until a later enable.
  if (glyphInput) Subscribe(glyphInput->OnGlyphCast, &GameSounds::GlyphCast);
  // A stroke already in progress on enable therefore counts as new at the next Update.
  drawing_ = false;
}

void GameSounds::Update() {
  // The draw input tells of strokes only to its drawers; a stroke that starts shows here.
  const bool drawing = glyphInput && glyphInput->stroke.has_value();
  // Sounds on the change only: frames of false, true, true play drawSound once.
  if (drawing && !drawing_) Play(drawSound, 0.5f);
  drawing_ = drawing;
}

void GameSounds::GlyphCast(int, Orvane::GlyphRecognition::GlyphMatchPtr match) {
  // A cost equal to the threshold is still accepted.
  const bool accepted = match && match->cost <= match->threshold && MoveBalls::hasTargets;
  Play(accepted ? castSound : rejectSound);
}

void GameSounds::BallHit(GlyphBall*) {
  Play(hitSound, 0.8f);
  Vibrate(0.35f, 35);
}

void GameSounds::PlayerWon() { Play(winSound); }

void GameSounds::PlayerFailed() {
  Play(lossSound);
  Vibrate(0.9f, 450);
}

void GameSounds::Play(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
  if (GameManager* manager = GameManager::Instance(); manager && !manager->progress.isSFXOn) return;
  engine::Audio::PlayOneShot(clip, volume);
}

void GameSounds::Vibrate(float strength, int milliseconds) {
  if (GameManager* manager = GameManager::Instance(); manager && !manager->progress.isVibrationOn)
    return;
  engine::Haptics::Rumble(strength, milliseconds);
}
