/*
 * Turns progression events into single JSON lines and sends each to a file in the data directory
 * and to the log. Initialize must run first, because the flag it sets gates events until Shutdown
 * clears it. Application is asked whether the directory is usable before the file is opened; when
 * it is not, the log copy alone counts as delivery.
 */
#include "engine/services/Analytics.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/Application.h"
#include "engine/services/detail/Timestamp.h"

namespace engine {
namespace {

bool g_initialized = false;

}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "start";
    case ProgressionStatus::Fail:
      return "fail";
    case ProgressionStatus::Complete:
      return "complete";
  }
  return "start";
}

void Analytics::Initialize() {
  if (g_initialized) return;
  g_initialized = true;
  if (Application::persistentDataUsable())
    Log::Info("analytics", "initialised, events go to " + filePath());
  else
    Log::Info("analytics", "initialised, events go to the log only (no usable data directory)");
}

bool Analytics::IsInitialized() { return g_initialized; }
void Analytics::Shutdown() { g_initialized = false; }

std::string Analytics::filePath() { return Application::persistentDataPath() + "/analytics.jsonl"; }

bool Analytics::NewProgressionEvent(ProgressionStatus status, const std::string& name) {
  if (!g_initialized) {
    Log::Warning("analytics", "progression event \"" + name + "\" dropped, SDK not initialised");
    return false;
  }
  nlohmann::ordered_json event = {{"event", "progression"},
                                  {"status", ProgressionStatusName(status)},
                                  {"name", name},
                                  {"time", detail::Timestamp(detail::Clock::Utc)}};
  // Indent -1 keeps the record on one line, and a newline inside the name is escaped. Invalid
  // UTF-8 is replaced instead of making dump throw.
  std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!Application::persistentDataUsable()) {
    Log::Info("analytics", line);
    return true;
  }
  std::string path = filePath();
  std::FILE* f = std::fopen(path.c_str(), "a");
  bool ok = f && std::fprintf(f, "%s\n", line.c_str()) >= 0;
  // fprintf may only fill the stdio buffer, so a full disk can first show up when fclose flushes
  // it.
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) {
    Log::Error("analytics", "cannot append to " + path);
    return false;
  }
  Log::Info("analytics", line);
  return true;
}

}  // namespace engine
