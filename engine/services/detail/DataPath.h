#pragma once
// Internal: the data directory without logging, for the log itself.
#include <string>

namespace engine::detail {

// Returns the data directory, creating it if needed; on failure sets *error and logs nothing.
std::string EnsurePersistentDataPath(std::string* error);

}  // namespace engine::detail
