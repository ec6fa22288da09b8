#pragma once
// Per-spline settings: sampling density, reference axis, editor-view drawing options.
#include "engine/math/Color.h"
#include "splines/SplineEnums.h"

namespace Tarnwick {

struct SplineSettings {
  Switch InterpolateRotation = Switch::On;  // followers blend rotation between vertices
  Switch Helpers = Switch::Off;             // draw vertex normals and tangents
  Switch NodeMarkers = Switch::On;          // draw node markers
  bool Show_SecondaryHandles = true;        // editing tools only
  int Smoothness = 20;                      // samples per segment
  float WeldDistance = 1;                   // editing tools only, drawing units
  RefAxis ReferenceAxis = RefAxis::Y;       // spline-object axis the normals derive from
  float HelperSize = 1;                     // length factor of the helper lines
  float NodeMarkersSize = 0.2f;             // marker radius, drawing units
  engine::Color SimpleNodeColor{0, 1, 0, 1};
  engine::Color SharedNodeColor{1, 0, 1, 1};
  Tarnwick::NodeType NodeType = Tarnwick::NodeType::Smooth;  // editing tools only

  template <class Archive> void Reflect(Archive& a) {
    a("InterpolateRotation", InterpolateRotation);
    a("Helpers", Helpers);
    a("NodeMarkers", NodeMarkers);
    a("Show_SecondaryHandles", Show_SecondaryHandles);
    a("Smoothness", Smoothness);
    a("WeldDistance", WeldDistance);
    a("ReferenceAxis", ReferenceAxis);
    a("HelperSize", HelperSize);
    a("NodeMarkersSize", NodeMarkersSize);
    a("SimpleNodeColor", SimpleNodeColor);
    a("SharedNodeColor", SharedNodeColor);
    a("NodeType", NodeType);
  }
};

}  // namespace Tarnwick
