#pragma once
// Internal: the data directory without logging, for the log itself.
#include <string>

namespace engine::detail {

struct DataPathState {
  std::string path;
  bool usable = true;         // exists (created if needed) and takes files
  std::string why;            // what is wrong when not usable
  bool firstFailure = false;  // the first look at this path that found it unusable
};

// The data directory, created if needed, and whether it can be used. Logs nothing; the
// caller that sees firstFailure reports it, so an unusable directory is reported once.
DataPathState EnsurePersistentDataPath();

}  // namespace engine::detail
