#pragma once
// The analytics SDK layer, local only: each event is appended as one JSON line to
// "analytics.jsonl" in the persistent data directory and written to the log.
#include <string>

namespace engine {

enum class ProgressionStatus { Start, Fail, Complete };

// "start", "fail" or "complete".
const char* ProgressionStatusName(ProgressionStatus status);

class Analytics {
 public:
  static void Initialize();
  static bool IsInitialized();
  // Forgets the initialisation (tests, a restart in the same process).
  static void Shutdown();

  // Appends {"event":"progression","status":...,"name":...,"time":...}; time is UTC, ISO 8601
  // with milliseconds. Returns false (and logs) when the SDK is not initialised or the line
  // cannot be written.
  static bool NewProgressionEvent(ProgressionStatus status, const std::string& name);

  static std::string filePath();
};

}  // namespace engine
