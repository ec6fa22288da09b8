/*
 * Carries slider values into the meshes and back out to the labels. A handler writes the field on
 * the tube or on each extrusion, has the mesh redrawn, and ends in ShowValues, which reads the
 * fields back, so a label shows the rounded and limited value, not the raw slider position. Start
 * only fills the labels and leaves the meshes alone.
 */
#include "SplineMeshesController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/scene/ComponentRegistry.h"

namespace {

// Format("Radius", 0.5f, 2) gives "Radius 0.50"; snprintf cuts text longer than 63 characters.
std::string Format(const char* label, float value, int decimals) {
  char line[64];
  std::snprintf(line, sizeof line, "%s %.*f", label, decimals, static_cast<double>(value));
  return line;
}

void Show(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}

}  // namespace

void SplineMeshesController::Start() { ShowValues(); }

void SplineMeshesController::SetRadius(float radius) {
  if (Tarnwick::TubeMesh* t = tube.get()) {
    t->Radius = radius;
    t->DrawMesh_Branches();
  }
  ShowValues();
}

void SplineMeshesController::SetSegments(float segments) {
  if (Tarnwick::TubeMesh* t = tube.get()) {
    // Rounds to the nearest whole number before applying the minimum: 2.6 becomes 3, and 0.3
    // becomes 0 and then 1.
    t->Segments = std::max(1, static_cast<int>(std::lround(segments)));
    t->DrawMesh_Branches();
  }
  ShowValues();
}

void SplineMeshesController::SetHeight(float height) {
  for (auto& e : extrusions)
    if (e) e->Height = height;
  RebuildExtrusions();
}

void SplineMeshesController::SetRings(float rings) {
  for (auto& e : extrusions)
    if (e) e->Rings = std::max(0, static_cast<int>(std::lround(rings)));
  RebuildExtrusions();
}

void SplineMeshesController::SetCurvePower(float power) {
  for (auto& e : extrusions)
    if (e) e->CurvePower = power;
  RebuildExtrusions();
}

// Runs after a handler has set its field on all extrusions; empty references are skipped.
void SplineMeshesController::RebuildExtrusions() {
  for (auto& e : extrusions)
    if (e) e->DrawMesh_Branches();
  ShowValues();
}

void SplineMeshesController::ShowValues() {
  if (const Tarnwick::TubeMesh* t = tube.get()) {
    Show(radiusLabel, Format("Radius", t->Radius, 2));
    Show(segmentsLabel, "Segments " + std::to_string(t->Segments));
  }
  // The first extrusion speaks for all of them, since the handlers give each the same value.
  const Tarnwick::Extrude* e = extrusions.empty() ? nullptr : extrusions.front().get();
  if (!e) return;
  Show(heightLabel, Format("Height", e->Height, 2));
  Show(ringsLabel, "Rings " + std::to_string(e->Rings));
  Show(curvePowerLabel, Format("Curve power", e->CurvePower, 2));
}

void RegisterSplineMeshesController() {
  using engine::ComponentRegistry;
  using C = SplineMeshesController;
  // The strings are the registered names, separate from the C++ ones; a new slider handler needs
  // its own line here.
  ComponentRegistry::Register<C>("SplineMeshesController");
  ComponentRegistry::RegisterMethod<C>("SetRadius", &C::SetRadius);
  ComponentRegistry::RegisterMethod<C>("SetSegments", &C::SetSegments);
  ComponentRegistry::RegisterMethod<C>("SetHeight", &C::SetHeight);
  ComponentRegistry::RegisterMethod<C>("SetRings", &C::SetRings);
  ComponentRegistry::RegisterMethod<C>("SetCurvePower", &C::SetCurvePower);
}
