/*
 * Gathers the registrations of the engine toolkits, the spline meshes and the app's own
 * controllers in one call, which has to run before a scene that names these components is loaded.
 */
#include "EngineTypes.h"

#include "GalleryController.h"
#include "SplineMeshesController.h"
#include "SplineNodeDragger.h"

#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"
#include "spline_meshes/SplineMeshComponents.h"

void RegisterEngineTypesUsedByTheGame() {
  using engine::ComponentRegistry;
  engine::RegisterUiComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterRenderComponents();
  Tarnwick::RegisterSplineMeshComponents();
  RegisterGalleryController();
  RegisterSplineMeshesController();
  RegisterSplineNodeDragger();
}
