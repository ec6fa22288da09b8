#pragma once
// Sample: the deformation benchmark screen. The drop-down picks the back-end (0 main thread,
// 1 worker threads, 2 GPU); each pick re-projects the spline onto the terrain, which re-samples
// every branch and so rebuilds every deformed branch, and the label shows the processor or
// graphics device and how long that took. The slider turns the terrain (0..90 degrees).
// Depends on: engine (ui, jobs, gpu), splines (SplineCreationClass), DeformedMesh.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "spline_meshes/DeformedMesh.h"

namespace Tarnwick {

class InGameUI : public engine::Behaviour {
 public:
  // (scene) the object carrying the spline and its DeformedMesh; when unset, the screen takes
  // the first DeformedMesh of the open scenes at its start (one built from code at start).
  engine::Ref<engine::GameObject> Bendara;
  engine::Ref<Tarnwick::DeformedMesh> DeformedMesh;  // taken from Bendara at creation
  engine::Ref<engine::Text> DeviceName;              // (scene)
  engine::Ref<engine::Dropdown> ProcessingDropDown;  // (scene)
  engine::Ref<engine::GameObject> Terain;            // (scene)
  engine::Ref<engine::Slider> TerainRotation;        // (scene)

  void Awake() override;
  void Start() override;
  // The drop-down's choice becomes the back-end; then a timed re-projection and rebuild.
  void Changed();
  void TerainRotate();

  // The last re-projection and rebuild, milliseconds of real time.
  double processingMilliseconds() const { return processingMs_; }

  template <class Archive> void Reflect(Archive& a) {
    a("Bendara", Bendara);
    a("DeviceName", DeviceName);
    a("ProcessingDropDown", ProcessingDropDown);
    a("Terain", Terain);
    a("TerainRotation", TerainRotation);
  }

 private:
  double processingMs_ = 0;
};

}  // namespace Tarnwick
