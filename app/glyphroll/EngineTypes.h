#pragma once
// The engine components the game's scene files use, registered by name for the scene loader:
// the UI and physics toolkits' own registrations, plus the render components, which have none
// of their own yet.
void RegisterEngineTypesUsedByTheGame();
