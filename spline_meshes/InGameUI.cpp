/*
 * Ties the widgets to one DeformedMesh: it sets the back-end, times a projection of the spline and
 * writes the result to the label. Awake looks on the assigned object, and Start searches the
 * scenes if that found nothing, then makes the first timed run. The back-end has to be set before
 * the projection, because the rebuild it triggers uses it.
 */
#include "spline_meshes/InGameUI.h"

#include <chrono>
#include <cstdio>

#include "engine/core/SceneManager.h"
#include "engine/gpu/ComputeDevice.h"
#include "engine/jobs/SystemInfo.h"
#include "splines/SplineCreationClass.h"

namespace Tarnwick {

void InGameUI::Awake() {
  if (engine::GameObject* go = Bendara.get())
    DeformedMesh = go->GetComponent<Tarnwick::DeformedMesh>();
}

void InGameUI::Start() {
  if (!DeformedMesh) DeformedMesh = engine::FindObjectOfType<Tarnwick::DeformedMesh>();
  Changed();
}

void InGameUI::Changed() {
  Tarnwick::DeformedMesh* dm = DeformedMesh.get();
  if (!dm) return;
  // Without a drop-down the main thread is chosen; a value outside 0 to 2 leaves the back-end as
  // it was.
  const int choice = ProcessingDropDown ? ProcessingDropDown->value() : 0;
  if (choice == 2)
    dm->_Processing = Processing::GPU;
  else if (choice == 1)
    dm->_Processing = Processing::CPUMultiThreaded;
  else if (choice == 0)
    dm->_Processing = Processing::CPUSingleThreaded;

  std::string label = "Processing:";
  switch (dm->_Processing) {
    case Processing::GPU:
      label += engine::ComputeDevice::graphicsDeviceName();
      break;
    case Processing::CPUMultiThreaded:
      label += engine::SystemInfo::processorType() +
               "\nCores used:" + std::to_string(engine::SystemInfo::processorCount());
      break;
    default:
      label += engine::SystemInfo::processorType() + "\nCores used:1";
      break;
  }

  // Only the projection call is inside the timed span, so building the label text does not count.
  const auto start = std::chrono::steady_clock::now();
  if (BendaraData* data = dm->BendaraData()) SplineCreationClass::ProjectSpline(*data);
  processingMs_ =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  char ms[32];
  std::snprintf(ms, sizeof ms, "%.2f", processingMs_);
  label += std::string("\nProcessing time:") + ms + " ms";
  if (DeviceName) DeviceName->SetText(label);
}

void InGameUI::TerainRotate() {
  // A slider value of 0.5 turns the terrain to 45 degrees about the y axis.
  if (Terain && TerainRotation)
    Terain->transform()->SetEulerAngles({0, TerainRotation->value() * 90, 0});
}

}  // namespace Tarnwick
