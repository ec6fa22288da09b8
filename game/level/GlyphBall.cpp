#include "game/level/GlyphBall.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/level/GlyphDestroyer.h"
#include "game/spine/DynamicPallete.h"
#include "game/spine/GameManager.h"

using Orvane::GlyphRecognition::GlyphPtr;

namespace {
constexpr float kEffectLifetime = 1.0f;        // seconds
const engine::Vector3 kEffectOffset{0, 1, 0};  // the effect shows above the ball
constexpr std::array<std::string_view, 17> kColorTable = {
    "Alpha",       "Beta",       "GammaAlt",         "Delta",
    "Epsilon",     "Sigma",      "Glyph_Horizontal", "Glyph_Vertical",
    "Glyph_Omega", "Glyph_More", "Glyph_Less",       "Glyph_Smiley",
    "Glyph_SadSm", "WGlyph",     "MGlyph",           "MGlyph2",
    "Glyph_Sgm"};
constexpr int kOtherGlyphColor = 17;
}  // namespace

int GlyphBall::GlyphColorIndex(std::string_view glyphName) {
  for (size_t i = 0; i < kColorTable.size(); ++i)
    if (kColorTable[i] == glyphName) return static_cast<int>(i);
  return kOtherGlyphColor;
}

void GlyphBall::OnEnable() { Subscribe(GlyphDestroyer::OnGlyphRecognized, &GlyphBall::TryMatch); }

void GlyphBall::InitializeGlyphBall(GlyphPtr target) {
  distance = 0;
  targetGlyph = std::move(target);

  // Every ball draws its glyph with a material of its own, so no two balls share one.
  if (engine::Material* source = drawMaterial.get()) {
    // The source may be the copy of an earlier initialisation: finish the new copy before the
    // old one goes.
    auto copy = std::make_unique<engine::Material>(*source);
    if (source != ownDrawMaterial_.get()) copy->name = source->name + " (Instance)";
    ownDrawMaterial_ = std::move(copy);
    drawMaterial = ownDrawMaterial_.get();
  }
  if (auto* graphic = targetGlyphGraphic.get()) {
    if (drawMaterial) graphic->SetMaterial(drawMaterial.get());
    if (targetGlyph) graphic->SetStrokes(*targetGlyph);
  }

  if (auto* applier = engine::FindObjectOfType<DynamicPallete>())
    if (ColorPallete* palette = applier->GetCurrentPallete()) {
      highlightColor = palette->BallHighlightColor;
      highlightEmissionColor = palette->BallHighlightEmissionColor;
    }

  GameManager* manager = GameManager::Instance();
  engine::MeshRenderer* renderer = ballRenderer.get();
  if (!manager || !renderer || !targetGlyph) return;
  auto index = static_cast<size_t>(GlyphColorIndex(targetGlyph->name));
  // The bootstrap scene must give at least 18 colours; a short table leaves the ball as it is.
  if (index < manager->glyphColors.size())
    renderer->material()->SetColor("_Color", manager->glyphColors[index]);
}

void GlyphBall::TryMatch(const GlyphPtr& glyph) {
  if (!glyph || !targetGlyph) return;
  // The ball's name must contain the recognised one: "MGlyph" lights the balls of "MGlyph2" too.
  if (targetGlyph->name.find(glyph->name) == std::string::npos) return;
  engine::MeshRenderer* renderer = ballRenderer.get();
  if (!renderer) return;
  engine::Material* own = renderer->material();
  own->SetColor("_Color", highlightColor);
  own->SetColor("_EmissionColor", highlightEmissionColor);
}

void GlyphBall::DestroyBall() {
  if (!ballDestructionParticle) return;
  engine::GameObject* effect =
      engine::Instantiate(ballDestructionParticle, transform()->position() + kEffectOffset,
                          engine::Quaternion::identity());
  if (effect) engine::Object::Destroy(effect, kEffectLifetime);
}
