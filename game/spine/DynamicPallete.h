#pragma once
// The palette applier of the bootstrap scene: paints the level's palette into the six shared
// materials, the scene fog and the main camera's background. Survives scene loads with the
// game manager; every ball reads its highlight colours from the palette applied last.
// Depends on: engine/core, engine/render (Material, Camera, RenderSettings), ColorPallete.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "game/spine/ColorPallete.h"

class DynamicPallete : public engine::Behaviour {
 public:
  // Shared material assets painted by the palette (scene).
  engine::Ref<engine::Material> playerMat, standMat, ballMat, groundMat, trackMat, projectileMat;
  // At least one (scene).
  std::vector<engine::Ref<ColorPallete>> palletes;
  // Index of the palette applied last; 0 before the first application.
  int currentNumber = 0;

  // Applies palette `level` mod the number of palettes. With no palettes it logs and changes
  // nothing; a missing material is skipped.
  void AssignColors(int level);
  // palletes[currentNumber], or none when there is no such palette.
  ColorPallete* GetCurrentPallete() const;

  template <class Archive> void Reflect(Archive& a) {
    a("playerMat", playerMat);
    a("standMat", standMat);
    a("ballMat", ballMat);
    a("groundMat", groundMat);
    a("trackMat", trackMat);
    a("projectileMat", projectileMat);
    a("palletes", palletes);
    a("currentNumber", currentNumber);
  }
};
