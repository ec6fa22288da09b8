#pragma once
// The spline meshes demo scene (scenes/SplineMeshes.json): its sliders set the tube's radius and
// segments and the extrusions' height, rings and curve power, and each change rebuilds the
// meshes at once; the labels beside the sliders show the values.
// Depends on: spline_meshes (TubeMesh, Extrude), engine (core, ui, scene).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "spline_meshes/Extrude.h"
#include "spline_meshes/TubeMesh.h"

class SplineMeshesController : public engine::Behaviour {
 public:
  engine::Ref<Tarnwick::TubeMesh> tube;
  std::vector<engine::Ref<Tarnwick::Extrude>> extrusions;
  engine::Ref<engine::Text> radiusLabel, segmentsLabel, heightLabel, ringsLabel, curvePowerLabel;

  // Slider handlers. Radius and height in drawing units; segments and rings are rounded to whole
  // numbers (segments at least 1, rings at least 0).
  void SetRadius(float radius);
  void SetSegments(float segments);
  void SetHeight(float height);
  void SetRings(float rings);
  void SetCurvePower(float power);

  void Start() override;

  template <class Archive> void Reflect(Archive& a) {
    a("tube", tube);
    a("extrusions", extrusions);
    a("radiusLabel", radiusLabel);
    a("segmentsLabel", segmentsLabel);
    a("heightLabel", heightLabel);
    a("ringsLabel", ringsLabel);
    a("curvePowerLabel", curvePowerLabel);
  }

 private:
  void RebuildExtrusions();
  void ShowValues();
};

void RegisterSplineMeshesController();
