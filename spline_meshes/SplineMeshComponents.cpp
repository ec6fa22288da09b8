/*
 * Fills the engine's registries with the strings by which files refer to the spline mesh
 * components, their enums and two methods, and adds a loader for mesh assets. It has to run before
 * the first scene or template that uses any of them is read.
 */
#include "spline_meshes/SplineMeshComponents.h"

#include "engine/scene/AssetRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflection.h"
#include "spline_meshes/DeformedMesh.h"
#include "spline_meshes/Extrude.h"
#include "spline_meshes/InGameUI.h"
#include "spline_meshes/ObjFile.h"
#include "spline_meshes/PlaneMesh.h"
#include "spline_meshes/RebuildOnResample.h"
#include "spline_meshes/SMDAPIExample.h"
#include "spline_meshes/TemplateEnums.h"
#include "spline_meshes/TrackDressing.h"
#include "spline_meshes/TubeMesh.h"

namespace Tarnwick {

void RegisterSplineMeshComponents() {
  engine::EnumNames::Register<ExtrudeParts>({{"BodyOnly", ExtrudeParts::BodyOnly},
                                             {"CapOnly", ExtrudeParts::CapOnly},
                                             {"CapAndBody", ExtrudeParts::CapAndBody},
                                             {"Shell", ExtrudeParts::Shell}});
  // The string is the key used in files, so a class can be renamed in code as long as its string
  // stays the same.
  engine::ComponentRegistry::Register<PlaneMesh>("PlaneMesh");
  engine::ComponentRegistry::Register<TubeMesh>("TubeMesh");
  engine::ComponentRegistry::Register<Extrude>("Extrude");
  engine::ComponentRegistry::Register<RebuildOnResample>("RebuildOnResample");
  // Covers the enums held by the setups of a DeformedMesh; ExtrudeParts is registered separately
  // above.
  RegisterTemplateEnumNames();
  engine::ComponentRegistry::Register<DeformedMesh>("DeformedMesh");
  engine::ComponentRegistry::Register<SMDAPIExample>("SMDAPIExample");
  engine::ComponentRegistry::Register<InGameUI>("InGameUI");
  engine::ComponentRegistry::Register<TrackDressing>("TrackDressing");
  engine::ComponentRegistry::RegisterMethod<InGameUI>("Changed", &InGameUI::Changed);
  engine::ComponentRegistry::RegisterMethod<InGameUI>("TerainRotate", &InGameUI::TerainRotate);
  // Template meshes made in other tools: {"asset": "meshes/Rail.obj"}.
  engine::AssetRegistry::RegisterLoader<engine::Mesh>(
      [](const std::string& path, engine::FileError& error) -> std::shared_ptr<engine::Mesh> {
        auto mesh = std::make_shared<engine::Mesh>();
        std::string why;
        // On failure the partly filled mesh is dropped and null is returned, with the reader's
        // reason passed on in `error`.
        if (ObjFile::ReadObj(path, *mesh, &why)) return mesh;
        error.message = why;
        return nullptr;
      });
}

}  // namespace Tarnwick
