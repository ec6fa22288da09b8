#pragma once
// One ball of the chain: a sphere coloured after its glyph, with the glyph drawn on its face by a
// stroke graphic. Lights up in the palette's highlight colours once a recognised glyph names it
// (the ball's glyph name contains the recognised name) and leaves a short-lived effect where it
// is destroyed. The ball chain owns and advances `distance`.
// Depends on: engine/core, engine/render, engine/scene (templates), glyphs (Glyph, StrokeGraphic),
// GameManager (glyph colours), DynamicPallete (highlight colours), GlyphDestroyer.
#include <memory>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Prefab.h"
#include "glyphs/Glyph.h"
#include "glyphs/drawing/StrokeGraphic.h"

class GlyphBall : public engine::Behaviour {
 public:
  engine::Ref<Orvane::GlyphRecognition::StrokeGraphic> targetGlyphGraphic;  // (template)
  engine::Ref<engine::Material> drawMaterial;  // (template); the ball's own copy once initialised
  engine::Color highlightColor = engine::Color::white();
  engine::Color highlightEmissionColor = engine::Color::black();
  engine::Ref<engine::MeshRenderer> ballRenderer;  // (template)
  engine::Prefab ballDestructionParticle;          // (template)
  float distance = 0;                              // along the track; the chain's
  Orvane::GlyphRecognition::GlyphPtr targetGlyph;

  // Index into GameManager::glyphColors for a glyph name (exact, case-sensitive); 17 for any
  // name outside the table.
  static int GlyphColorIndex(std::string_view glyphName);

  // Gives the ball its glyph: distance 0, its own glyph material, the glyph's strokes on its
  // face, the palette's highlight colours and the glyph's colour.
  void InitializeGlyphBall(Orvane::GlyphRecognition::GlyphPtr target);
  // Listener of GlyphDestroyer::OnGlyphRecognized.
  void TryMatch(const Orvane::GlyphRecognition::GlyphPtr& glyph);
  // The destruction effect, 1 above the ball, removed after 1 s. The chain destroys the ball.
  void DestroyBall();
  const Orvane::GlyphRecognition::GlyphPtr& GetGlyph() const { return targetGlyph; }

  void OnEnable() override;

  template <class Archive> void Reflect(Archive& a) {
    a("targetGlyphGraphic", targetGlyphGraphic);
    a("drawMaterial", drawMaterial);
    a("highlightColor", highlightColor);
    a("highlightEmissionColor", highlightEmissionColor);
    a("ballRenderer", ballRenderer);
    a("ballDestructionParticle", ballDestructionParticle);
  }

 private:
  std::unique_ptr<engine::Material> ownDrawMaterial_;
};
