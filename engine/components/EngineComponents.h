#pragma once
// The engine's own component types for scene and template files, registered by one call: the UI
// toolkit's (canvases, images, texts, controls, event system), the colliders, and the render
// components with the built-in meshes and the scene's "render" section, and the loader of sound
// clips. Safe to call again (after the asset registry was emptied, say).
// Depends on: engine/ui, engine/physics, engine/render, engine/audio.

namespace engine {

void RegisterEngineComponents();

}  // namespace engine
