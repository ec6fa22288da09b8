#pragma once
// Whether compute programs can run here, and the graphics device that runs them.
#include <string>

namespace engine {

class ComputeDevice {
 public:
  // True when the current OpenGL context runs compute programs (4.3+), or, with none current, a
  // surfaceless one of our own can be made. `why` gets the reason when false.
  static bool supportsComputeShaders(std::string* why = nullptr);
  // The graphics device's name (GL_RENDERER), or "Unknown graphics device" without compute.
  static std::string graphicsDeviceName();
};

}  // namespace engine
