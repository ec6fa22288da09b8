#pragma once
// The engine components the game's scene files use, registered by name for the scene loader.
// Stands in until the engine registers its own; the names are the engine's type names.
void RegisterEngineTypesUsedByTheGame();
