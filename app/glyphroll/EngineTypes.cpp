#include "EngineTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void RegisterEngineTypesUsedByTheGame() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<engine::Camera>("Camera");
  ComponentRegistry::Register<engine::Light>("Light");
  ComponentRegistry::Register<engine::MeshFilter>("MeshFilter");
  ComponentRegistry::Register<engine::MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<engine::RectTransform>("RectTransform");
  ComponentRegistry::Register<engine::Canvas>("Canvas");
  ComponentRegistry::Register<engine::CanvasScaler>("CanvasScaler");
  ComponentRegistry::Register<engine::Image>("Image");
}
