#pragma once
// Registration of the component types the game's scene files use.

// The programs' own components: the controllers of the demo scenes (UI gallery, spline meshes)
// and the node dragger.
void RegisterAppComponents();

// Every component type the game registers: the engine's, the glyph, spline, spline sample and
// spline mesh libraries', the game's own and the app's; then the scene file loader is installed.
// The game and the tools that load its scenes call this one function.
void RegisterGameTypes();
