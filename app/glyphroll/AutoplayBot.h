#pragma once
// A bot that plays the game through the same pointer events a player makes: each time it is
// free it draws the glyph of the leading ball on the drawing panel, as a person would (the stroke
// resampled at finger speed, slightly turned, scaled and shaken), and it presses the win screen's
// button (and the loss screen's, should it ever lose). Pointer events are fed in the runtime's
// input phase, exactly where the window's events arrive.
// Depends on: engine (core, ui), glyphs (GlyphDrawInput), game (MoveBalls, GlyphBall, WinUI,
// LossUI).
#include <deque>
#include <random>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "glyphs/Glyph.h"

class GlyphBall;

class AutoplayBot : public engine::Behaviour {
 public:
  // Drawing speed in drawing units per second (one unit is most of the panel's height).
  float fingerSpeed = 2.4f;
  // Seconds the bot waits after a cast and before pressing a screen's button.
  float thinkTime = 0.25f;
  float buttonDelay = 1.0f;
  // Off: the bot only presses the screens' buttons (an idle player).
  bool drawGlyphs = true;

  // Glyphs drawn and buttons pressed so far (for logs and tests).
  int drawings = 0;
  int buttonPresses = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The pointer path of one drawing of `glyph` on a panel whose drawing square spans `unit`
  // pixels per drawing unit around `center`; one entry per frame.
  struct Step {
    engine::Vector2 position;
    bool down;
  };
  static std::deque<Step> PlanDrawing(const Orvane::GlyphRecognition::Glyph& glyph,
                                      engine::Vector2 center, engine::Vector2 unit,
                                      float unitsPerFrame, std::mt19937& rng);

  // The first ball of the chain not yet targeted; none without a chain or after the game ended.
  static GlyphBall* LeadingBall();

 private:
  void FeedInput();
  bool PressButtonOf(engine::GameObject* panel, engine::GameObject* button);

  std::deque<Step> plan_;
  std::mt19937 rng_{20261222};
  float wait_ = 0;
  int lastTarget_ = 0;  // instance id of the ball drawn last
  float sameTargetTime_ = 0;
};
