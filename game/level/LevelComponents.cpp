/*
 * Ties component classes to the names scene data uses for them, and some of their methods to names
 * that scene events can call, so both must be registered before a scene that uses them loads. The
 * last step is of another kind: it hands the glyph drawers a function to ask whether a cast hit
 * something.
 */
#include "game/level/LevelComponents.h"

#include "engine/core/SceneManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/level/FireworksController.h"
#include "game/level/GameSounds.h"
#include "game/level/GameplayUI.h"
#include "game/level/GlyphBall.h"
#include "game/level/GlyphCastIndicator.h"
#include "game/level/GlyphDestroyer.h"
#include "game/level/LossUI.h"
#include "game/level/MoveBalls.h"
#include "game/level/PauseUI.h"
#include "game/level/RagdollController.h"
#include "game/level/Tutorial.h"
#include "game/level/WinUI.h"
#include "game/level/WizardController.h"
#include "glyphs/drawing/GlyphDrawer.h"

void RegisterLevelComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<MoveBalls>("MoveBalls");
  ComponentRegistry::Register<GlyphBall>("GlyphBall");
  ComponentRegistry::Register<GlyphDestroyer>("GlyphDestroyer");
  // GlyphDestroyer already subscribes GlyphCast to the static cast event in OnEnable, so a scene
  // that also wires this name to a cast would announce each accepted glyph twice.
  ComponentRegistry::RegisterMethod<GlyphDestroyer>("GlyphCast", &GlyphDestroyer::GlyphCast);
  ComponentRegistry::Register<WizardController>("WizardController");
  ComponentRegistry::RegisterMethod<WizardController>("Ragdoll", &WizardController::Ragdoll);
  ComponentRegistry::Register<RagdollController>("RagdollController");
  ComponentRegistry::Register<Tutorial>("Tutorial");
  ComponentRegistry::Register<FireworksController>("FireworksController");
  ComponentRegistry::RegisterMethod<FireworksController>("PlayerWon",
                                                         &FireworksController::PlayerWon);
  ComponentRegistry::Register<GameplayUI>("GameplayUI");
  ComponentRegistry::RegisterMethod<GameplayUI>("ShowPanel", &GameplayUI::ShowPanel);
  ComponentRegistry::RegisterMethod<GameplayUI>("HidePanel", &GameplayUI::HidePanel);
  ComponentRegistry::RegisterMethod<GameplayUI>("SetProgressBar", &GameplayUI::SetProgressBar);
  ComponentRegistry::RegisterMethod<GameplayUI>("UpdateScore", &GameplayUI::UpdateScore);
  ComponentRegistry::Register<WinUI>("WinUI");
  ComponentRegistry::RegisterMethod<WinUI>("NextButtonPressed", &WinUI::NextButtonPressed);
  ComponentRegistry::Register<LossUI>("LossUI");
  ComponentRegistry::RegisterMethod<LossUI>("Restart", &LossUI::Restart);
  ComponentRegistry::Register<GameSounds>("GameSounds");
  ComponentRegistry::Register<PauseUI>("PauseUI");
  ComponentRegistry::RegisterMethod<PauseUI>("Pause", &PauseUI::Pause);
  ComponentRegistry::RegisterMethod<PauseUI>("Resume", &PauseUI::Resume);
  ComponentRegistry::Register<GlyphCastIndicator>("GlyphCastIndicator");
  // GlyphCastIndicator subscribes to nothing itself, so it hears of a cast only through an event
  // wired to this name.
  ComponentRegistry::RegisterMethod<GlyphCastIndicator>("GlyphCastResult",
                                                        &GlyphCastIndicator::GlyphCastResult);

  // The drawers read the ball chain's flag. Outside a level (no ball chain open, e.g. the glyph
  // sandbox) they are told every cast hit, as the glyph library expects.
  Orvane::GlyphRecognition::GlyphDrawer::hasTargetsSource = [] {
    // Evaluated at each query, not at registration, so it follows scene changes. With a ball chain
    // open and a last glyph that matched no ball it gives false || false; with no chain, false ||
    // true. The scene search is skipped while the flag is true.
    return MoveBalls::hasTargets || engine::FindObjectOfType<MoveBalls>() == nullptr;
  };
}
