/*
 * Picks a palette by level number and writes its colours into shared materials, fog and camera.
 * The chosen index is remembered so that later callers can get the same palette.
 */
#include "game/spine/DynamicPallete.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

namespace {

void Paint(engine::Material* m, engine::Color color, engine::Color emission) {
  if (!m) return;
  m->SetColor("_Color", color);
  m->SetColor("_EmissionColor", emission);
}

}  // namespace

// With 5 palettes, level 7 gives 2, and level -1 gives -1, then 4. The count is held as int
// because an unsigned one would spoil the negative case.
void DynamicPallete::AssignColors(int level) {
  const int count = static_cast<int>(palletes.size());
  if (count == 0) {
    engine::Log::Error("palette", "DynamicPallete on '" + gameObject()->name + "' has no palettes");
    return;
  }
  // Levels are never negative, but a bad caller must not index out of range.
  currentNumber = ((level % count) + count) % count;
  ColorPallete* p = palletes[static_cast<size_t>(currentNumber)].get();
  if (!p) {
    engine::Log::Error("palette", "palette " + std::to_string(currentNumber) + " is missing");
    return;
  }
  Paint(playerMat, p->PlayerColor, p->PlayerEmission);
  Paint(standMat, p->StandColor, p->StandEmission);
  Paint(ballMat, p->BallColor, p->BallEmission);
  Paint(groundMat, p->GroundColor, p->GroundColorEmission);
  Paint(trackMat, p->TrackColor, p->TrackColorEmission);
  Paint(projectileMat, p->projectileColor, p->projectileEmission);
  engine::RenderSettings::fogColor = p->FogColor;
  if (engine::Camera* cam = engine::Camera::main()) cam->backgroundColor = p->BackgroundColor;
}

ColorPallete* DynamicPallete::GetCurrentPallete() const {
  // This also covers an empty list, where the initial index 0 is already out of range.
  if (currentNumber < 0 || currentNumber >= static_cast<int>(palletes.size())) return nullptr;
  return palletes[static_cast<size_t>(currentNumber)].get();
}
