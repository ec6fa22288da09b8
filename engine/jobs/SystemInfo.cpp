/*
 * Answers processor queries, taking the count from JobSystem and the model name from the Linux
 * /proc/cpuinfo text.
 */
#include "engine/jobs/SystemInfo.h"

#include <fstream>

#include "engine/jobs/JobSystem.h"

namespace engine {

int SystemInfo::processorCount() { return JobSystem::workerCount(); }

std::string SystemInfo::processorType() {
  // The file is read on the first call only. A missing file, or one without a usable "model name"
  // line, ends in the fallback.
  static const std::string type = [] {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("model name", 0) != 0) continue;
      auto colon = line.find(':');
      if (colon == std::string::npos) continue;
      auto start = line.find_first_not_of(" \t", colon + 1);
      if (start != std::string::npos) return line.substr(start);
    }
    return std::string("Unknown processor");
  }();
  return type;
}

}  // namespace engine
