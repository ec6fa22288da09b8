#pragma once
// Makes the render components usable in scene and template files: registers Camera, Light,
// MeshFilter, MeshRenderer, ParticleSystem and Animator, the built-in meshes as assets
// ("builtin/Sphere", "builtin/Cube", "builtin/Cylinder", "builtin/Cone", "builtin/Quad"), and the
// scene section "render" (ambient light and fog; a scene without it gets the defaults):
//   "render": {"ambientLight": [r, g, b, a], "fog": true, "fogColor": [r, g, b, a],
//              "fogMode": "Linear" | "Exponential" | "ExponentialSquared",
//              "fogDensity": 0.01, "fogStartDistance": 25, "fogEndDistance": 60}
// Safe to call more than once (again after the asset registry was emptied).
// Depends on engine/render, engine/scene.

namespace engine {

void RegisterRenderComponents();

}  // namespace engine
