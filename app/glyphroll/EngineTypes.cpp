#include "EngineTypes.h"

#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"

void RegisterEngineTypesUsedByTheGame() {
  using engine::ComponentRegistry;
  engine::RegisterUiComponents();
  engine::RegisterPhysicsComponents();
  ComponentRegistry::Register<engine::Camera>("Camera");
  ComponentRegistry::Register<engine::Light>("Light");
  ComponentRegistry::Register<engine::MeshFilter>("MeshFilter");
  ComponentRegistry::Register<engine::MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<engine::ParticleSystem>("ParticleSystem");
  ComponentRegistry::Register<engine::Animator>("Animator");
}
