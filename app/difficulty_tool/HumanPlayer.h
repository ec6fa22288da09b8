#pragma once
// A player model for measuring how hard the levels are: it plays through the same pointer
// events a person makes, with a person's pace and mistakes. Before each drawing it looks at the
// leading ball for a reaction time; it draws that ball's glyph at a person's finger speed, a
// little off in size, tilt and place; and a share of its drawings are misdrawn so badly that the
// level's recogniser turns them away. Everything it draws by chance comes from its seed.
// Depends on: engine (core, ui), glyphs (GlyphDrawInput, matching), game (MoveBalls, GlyphBall),
// app/glyphroll (AutoplayBot's drawing plan).
#include <deque>
#include <random>

#include "AutoplayBot.h"
#include "engine/core/Behaviour.h"

namespace Orvane::GlyphRecognition {
class GlyphDrawInput;
}

// One play is one person: their usual look and finger speed are drawn for the play from the
// ranges, and every drawing strays a little from them (within the ranges).
struct PlayerModel {
  float reactionMin = 0.6f, reactionMax = 1.2f;  // seconds before each drawing
  float reactionJitter = 0.15f;                  // seconds, one drawing against the usual
  // Finger speed in drawing units a second (a glyph is one unit across: a person draws a simple
  // one in about half a second, a long one in about two).
  float speedMin = 1.6f, speedMax = 2.6f;
  float speedJitter = 0.1f;  // share, one drawing against the usual
  // Share of drawings misdrawn, fixed per play between these two.
  float misdrawMin = 0.05f, misdrawMax = 0.10f;
  unsigned seed = 1;
};

class HumanPlayer : public engine::Behaviour {
 public:
  PlayerModel model;

  // What it did so far in this play.
  int drawings = 0;
  int misdrawn = 0;
  // This play's person.
  float misdrawShare = 0;
  float usualReaction = 0;  // seconds
  float usualSpeed = 0;     // drawing units a second

  // Starts a play: the generator from the seed, the share of misdrawings drawn from it.
  void Begin(const PlayerModel& m);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  using Step = AutoplayBot::Step;
  void FeedInput();
  // A drawing the recogniser of `input` turns away: a few random strokes across the square.
  std::deque<Step> PlanMisdrawing(Orvane::GlyphRecognition::GlyphDrawInput& input,
                                  engine::Vector2 centre, engine::Vector2 unit,
                                  float unitsPerFrame);

  std::deque<Step> plan_;
  std::mt19937 rng_{1};
  float look_ = -1;   // seconds left to look before drawing; negative: not looking yet
  int lookedAt_ = 0;  // instance id of the ball being looked at
};
