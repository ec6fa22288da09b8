#pragma once
// The bridge from recognition to the game: takes the draw input's cast, keeps a match within
// its threshold and announces the recognised glyph (a glyph of the level's set) to the ball
// chain and every ball, in the order they subscribed.
// Depends on: engine/core, glyphs (GlyphMatch, GlyphDrawInput).
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "glyphs/Glyph.h"
#include "glyphs/GlyphMatch.h"

class GlyphDestroyer : public engine::Behaviour {
 public:
  // Raised for every accepted match with the recognised glyph.
  static inline engine::Event<const Orvane::GlyphRecognition::GlyphPtr&> OnGlyphRecognized;

  // Listener of the draw input's static cast event. No match, or a cost above the threshold
  // (or not a number), recognises nothing.
  void GlyphCast(int index, Orvane::GlyphRecognition::GlyphMatchPtr match);

  void OnEnable() override;

  template <class Archive> void Reflect(Archive&) {}
};
