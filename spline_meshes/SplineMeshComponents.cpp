#include "spline_meshes/SplineMeshComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "spline_meshes/PlaneMesh.h"

namespace Tarnwick {

void RegisterSplineMeshComponents() { engine::ComponentRegistry::Register<PlaneMesh>("PlaneMesh"); }

}  // namespace Tarnwick
