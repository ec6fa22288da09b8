#include "GameTypes.h"

#include "GalleryController.h"
#include "SplineMeshesController.h"
#include "SplineNodeDragger.h"

#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/UiComponents.h"
#include "game/GameComponents.h"
#include "glyphs/drawing/GlyphComponents.h"
#include "spline_meshes/SplineMeshComponents.h"
#include "splines/SplineComponents.h"
#include "splines/samples/SplineSampleComponents.h"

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

void RegisterGameTypes() {
  RegisterEngineTypesUsedByTheGame();
  Orvane::GlyphRecognition::RegisterGlyphComponents();
  Tarnwick::RegisterSplineComponents();
  Tarnwick::RegisterSplineSampleComponents();
  RegisterGameComponents();
  engine::SceneFile::Install();
}
