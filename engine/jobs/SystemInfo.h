#pragma once
// What the system reports about its processors, for benchmark screens and logs.
#include <string>

namespace engine {

class SystemInfo {
 public:
  // Processors the job system runs on at once.
  static int processorCount();
  // The processor's model name ("AMD EPYC"), or "Unknown processor" when the system says nothing.
  static std::string processorType();
};

}  // namespace engine
