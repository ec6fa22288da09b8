#pragma once
// The engine components the game's scene files use, registered by name for the scene loader:
// the UI and physics toolkits' own registrations, plus the render components, which have none
// of their own yet.
void RegisterEngineTypesUsedByTheGame();

// Every component type the game registers: the engine's, the glyph, spline, spline sample and
// spline mesh libraries', the game's own and the demo scenes' controllers; then the scene file
// loader is installed. The game and the tools that load its scenes call this one function.
void RegisterGameTypes();
