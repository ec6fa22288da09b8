#pragma once
// Registration of the spline samples with the scene files (components and the methods scenes
// wire to controls). The program calls it once at start-up, after RegisterSplineComponents().
// Depends on engine/scene, splines/samples.

namespace Tarnwick {

// Idempotent.
void RegisterSplineSampleComponents();

}  // namespace Tarnwick
