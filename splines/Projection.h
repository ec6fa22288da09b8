#pragma once
// Settings for dropping a spline's nodes onto the colliders below them.
#include "splines/SplineEnums.h"

namespace Tarnwick {

struct Projection {
  Switch HandlesProjection = Switch::Off;   // drop the handles too
  Switch ShowRays = Switch::Off;            // draw the rays in the editor view
  Switch ContinuosUpdate = Switch::Off;     // project and resample every frame
  Switch Projection_Normals = Switch::Off;  // node normals from the ground instead of the axis
  float RaysLength = 30;                    // ray starts this far above the point, is twice as long
  float RaysOffset = 0;                     // height kept above the ground hit

  template <class Archive> void Reflect(Archive& a) {
    a("HandlesProjection", HandlesProjection);
    a("ShowRays", ShowRays);
    a("ContinuosUpdate", ContinuosUpdate);
    a("Projection_Normals", Projection_Normals);
    a("RaysLength", RaysLength);
    a("RaysOffset", RaysOffset);
  }
};

}  // namespace Tarnwick
