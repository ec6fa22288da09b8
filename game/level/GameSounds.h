#pragma once
// The level's sounds and vibration: a soft stroke when a drawing starts, a chime when a drawing
// casts at balls, a buzz when it is turned away (recognised as nothing, or naming no ball on the
// track), a pop and a tap of vibration for every ball hit, a fanfare for the win and a falling
// tune with a long rumble for the loss. Sounds honour the player's isSFXOn, vibration the
// player's isVibrationOn (both on without a game manager).
// Depends on: engine/core, engine/audio (Audio, Haptics, AudioClip), glyphs (GlyphDrawInput),
// EventManager, GameManager, MoveBalls (hasTargets), WizardController (OnGlyphHit).
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "glyphs/GlyphMatch.h"
#include "glyphs/drawing/GlyphDrawInput.h"

class GlyphBall;

class GameSounds : public engine::Behaviour {
 public:
  engine::Ref<Orvane::GlyphRecognition::GlyphDrawInput> glyphInput;  // (scene)
  std::shared_ptr<engine::AudioClip> drawSound;                      // (scene)
  std::shared_ptr<engine::AudioClip> castSound;                      // (scene)
  std::shared_ptr<engine::AudioClip> rejectSound;                    // (scene)
  std::shared_ptr<engine::AudioClip> hitSound;                       // (scene)
  std::shared_ptr<engine::AudioClip> winSound;                       // (scene)
  std::shared_ptr<engine::AudioClip> lossSound;                      // (scene)

  // Listener of the draw input's instance cast event: raised after the ball chain has set
  // hasTargets for the same cast.
  void GlyphCast(int index, Orvane::GlyphRecognition::GlyphMatchPtr match);
  void BallHit(GlyphBall* ball);
  void PlayerWon();
  void PlayerFailed();

  void OnEnable() override;
  void Update() override;

  template <class Archive> void Reflect(Archive& a) {
    a("glyphInput", glyphInput);
    a("drawSound", drawSound);
    a("castSound", castSound);
    a("rejectSound", rejectSound);
    a("hitSound", hitSound);
    a("winSound", winSound);
    a("lossSound", lossSound);
  }

 private:
  void Play(const std::shared_ptr<engine::AudioClip>& clip, float volume = 1);
  void Vibrate(float strength, int milliseconds);

  bool drawing_ = false;  // a stroke was in progress last frame
};
