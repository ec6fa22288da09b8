#include "spline_meshes/SplineMeshComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflection.h"
#include "spline_meshes/DeformedMesh.h"
#include "spline_meshes/Extrude.h"
#include "spline_meshes/PlaneMesh.h"
#include "spline_meshes/RebuildOnResample.h"
#include "spline_meshes/TemplateEnums.h"
#include "spline_meshes/TubeMesh.h"

namespace Tarnwick {

void RegisterSplineMeshComponents() {
  engine::EnumNames::Register<ExtrudeParts>({{"BodyOnly", ExtrudeParts::BodyOnly},
                                             {"CapOnly", ExtrudeParts::CapOnly},
                                             {"CapAndBody", ExtrudeParts::CapAndBody},
                                             {"Shell", ExtrudeParts::Shell}});
  engine::ComponentRegistry::Register<PlaneMesh>("PlaneMesh");
  engine::ComponentRegistry::Register<TubeMesh>("TubeMesh");
  engine::ComponentRegistry::Register<Extrude>("Extrude");
  engine::ComponentRegistry::Register<RebuildOnResample>("RebuildOnResample");
  RegisterTemplateEnumNames();
  engine::ComponentRegistry::Register<DeformedMesh>("DeformedMesh");
}

}  // namespace Tarnwick
