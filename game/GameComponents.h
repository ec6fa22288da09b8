#pragma once
// Registers the game's components (and the loaders of its data assets) with the scene files.
// Call once at start-up, before the first scene opens; calling again is harmless.
// Depends on: engine/scene (ComponentRegistry, AssetRegistry).

void RegisterGameComponents();
