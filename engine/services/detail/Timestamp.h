#pragma once
// Internal: the current time as text, for the log file and the analytics events.
#include <string>

namespace engine::detail {

enum class Clock { Local, Utc };

// Local: "2026-12-24 15:30:00.250"; Utc: "2026-12-24T15:30:00.250Z" (milliseconds).
std::string Timestamp(Clock clock);

}  // namespace engine::detail
