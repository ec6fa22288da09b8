/*
 * Calls the registration functions of the engine, the libraries, the game and the app in turn,
 * then installs the scene file loader; GameApp::Start runs this before it loads the first scene.
 */
#include "GameTypes.h"

#include "GalleryController.h"
#include "SplineMeshesController.h"
#include "SplineNodeDragger.h"

#include "engine/components/EngineComponents.h"
#include "engine/scene/SceneFile.h"
#include "game/GameComponents.h"
#include "glyphs/drawing/GlyphComponents.h"
#include "spline_meshes/SplineMeshComponents.h"
#include "splines/SplineComponents.h"
#include "splines/samples/SplineSampleComponents.h"

// RegisterGameTypes reaches the app's components only through here, so a new one needs its call
// added.
void RegisterAppComponents() {
  RegisterGalleryController();
  RegisterSplineMeshesController();
  RegisterSplineNodeDragger();
}

void RegisterGameTypes() {
  engine::RegisterEngineComponents();
  Orvane::GlyphRecognition::RegisterGlyphComponents();
  Tarnwick::RegisterSplineComponents();
  Tarnwick::RegisterSplineSampleComponents();
  Tarnwick::RegisterSplineMeshComponents();
  RegisterGameComponents();
  RegisterAppComponents();
  engine::SceneFile::Install();
}
