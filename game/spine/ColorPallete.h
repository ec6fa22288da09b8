#pragma once
// A level palette: the sixteen colours one level is painted with. A data asset owned by the asset
// registry, loaded from assets/palettes/*.json: {"name": "Dusk", "PlayerColor": [r, g, b, a], ...};
// a colour left out stays opaque black, an unknown key fails the load.
// Depends on: engine/core Object, engine/math Color.
#include "engine/core/Object.h"
#include "engine/math/Color.h"

class ColorPallete : public engine::Object {
 public:
  engine::Color PlayerColor;                 // wizard material, "_Color"
  engine::Color PlayerEmission;              // wizard material, "_EmissionColor"
  engine::Color BallColor;                   // ball material, "_Color"
  engine::Color BallEmission;                // ball material, "_EmissionColor"
  engine::Color projectileColor;             // projectile material, "_Color"
  engine::Color projectileEmission;          // projectile material, "_EmissionColor"
  engine::Color BallHighlightColor;          // a ball named by a recognised glyph
  engine::Color BallHighlightEmissionColor;  // its emission
  engine::Color StandColor;                  // stand material, "_Color"
  engine::Color StandEmission;               // stand material, "_EmissionColor"
  engine::Color GroundColor;                 // ground material, "_Color"
  engine::Color GroundColorEmission;         // ground material, "_EmissionColor"
  engine::Color TrackColor;                  // track material, "_Color"
  engine::Color TrackColorEmission;          // track material, "_EmissionColor"
  engine::Color BackgroundColor;             // main camera background
  engine::Color FogColor;                    // scene fog

  template <class Archive> void Reflect(Archive& a) {
    a("PlayerColor", PlayerColor);
    a("PlayerEmission", PlayerEmission);
    a("BallColor", BallColor);
    a("BallEmission", BallEmission);
    a("projectileColor", projectileColor);
    a("projectileEmission", projectileEmission);
    a("BallHighlightColor", BallHighlightColor);
    a("BallHighlightEmissionColor", BallHighlightEmissionColor);
    a("StandColor", StandColor);
    a("StandEmission", StandEmission);
    a("GroundColor", GroundColor);
    a("GroundColorEmission", GroundColorEmission);
    a("TrackColor", TrackColor);
    a("TrackColorEmission", TrackColorEmission);
    a("BackgroundColor", BackgroundColor);
    a("FogColor", FogColor);
  }
};
