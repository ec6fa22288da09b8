#pragma once
// Small textures made in code, for materials that have no image file: plain white (the default
// main texture), a checker board, a soft round dot (particles) and a soft-edged line (strokes).
#include <memory>

#include "engine/render/Texture2D.h"

namespace engine::ProceduralTextures {

// One shared 1 × 1 opaque white texture, alive for the whole run.
Texture2D* White();
std::unique_ptr<Texture2D> Solid(Color c, int size = 4);
std::unique_ptr<Texture2D> Checker(int size, int cells, Color a, Color b);
// White with alpha falling from 1 at the centre to 0 at the rim (smoothstep).
std::unique_ptr<Texture2D> SoftDot(int size = 64);
// White across u, alpha 1 in the middle of v fading to 0 at both edges; repeats along u.
std::unique_ptr<Texture2D> SoftLine(int width = 64, int height = 32);

}  // namespace engine::ProceduralTextures
