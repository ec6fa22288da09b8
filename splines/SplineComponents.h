#pragma once
// Registration of the spline library with the scene files: its components and the names
// of the spline enumerations ("On", "Smooth", ...). The program calls RegisterSplineComponents()
// once at start-up, before scenes are loaded.
// Depends on engine/scene, splines.

namespace Tarnwick {

// Idempotent.
void RegisterSplineComponents();

}  // namespace Tarnwick
