/*
 * Registers the component types of the UI, physics, render and audio modules, in that order,
 * through one call.
 */
#include "engine/components/EngineComponents.h"

#include "engine/audio/Audio.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void RegisterEngineComponents() {
  RegisterUiComponents();
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterAudioComponents();
}

}  // namespace engine
