/*
 * Forwards both queries to the GL layer, which may make a context current if there is none.
 */
#include "engine/gpu/ComputeDevice.h"

#include "engine/gpu/detail/GlCompute.h"

namespace engine {

bool ComputeDevice::supportsComputeShaders(std::string* why) {
  return glcompute::EnsureContext(why);
}

std::string ComputeDevice::graphicsDeviceName() {
  std::string name = glcompute::RendererName();
  return name.empty() ? "Unknown graphics device" : name;
}

}  // namespace engine
