#pragma once
// Registers the spline mesh components for scene and template files.
namespace Tarnwick {
void RegisterSplineMeshComponents();
}
