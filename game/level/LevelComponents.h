#pragma once
// Registers the components of a level scene (ball chain, balls, wizard, screens, effects) with
// the scene files and connects the glyph library's drawers to the ball chain's hasTargets.
// Called from RegisterGameComponents(); calling again is harmless.
// Depends on: engine/scene (ComponentRegistry), glyphs (GlyphDrawer).

void RegisterLevelComponents();
