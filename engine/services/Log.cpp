/*
 * Sends each log line to stderr, to a lazily opened file and to registered listeners. Write does
 * the output under one mutex, then calls copies of the listeners after releasing it. The shared
 * state sits in a single LogState, and the helpers ending in Locked expect its mutex to be held.
 * The file stays open between lines until CloseFile or SetFileEnabled(false) drops it.
 */
#include "engine/services/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/services/detail/DataPath.h"

namespace engine {
namespace {

constexpr const char* kLogFileName = "glyphroll.log";

struct LogState {
  std::mutex mutex;
  bool toStderr = true;
  bool toFile = true;
  std::FILE* file = nullptr;
  bool openFailed = false;  // reported once until the file is closed or re-enabled
  std::vector<std::pair<int, Log::Listener>> listeners;
  int nextKey = 1;
};

LogState& State() {
  static LogState* state = new LogState;  // never destroyed: logging stays valid during exit
  return *state;
}

std::string Timestamp() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  // The remainder modulo 1000 is the part below a second: 1700000000123 gives 123.
  auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  localtime_r(&seconds, &tm);
  char buf[96];  // room for any int the compiler imagines in tm
  // tm counts years from 1900 and months from 0, so 124 and 0 print as 2024-01.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                static_cast<int>(millis));
  return buf;
}

void CloseLocked(LogState& s) {
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.openFailed = false;
}

// Leaves s.file null when opening fails; openFailed then keeps later lines from retrying until
// CloseLocked or SetFileEnabled resets it. The path check returns its error rather than logging
// it, so it does not re-enter the mutex held here.
void OpenLocked(LogState& s) {
  if (s.file || s.openFailed) return;
  detail::DataPathState dir = detail::EnsurePersistentDataPath();
  std::string path = dir.path + "/" + kLogFileName;
  if (!dir.usable) {
    // Said once, by whoever looked first; the log goes on, on stderr only.
    s.openFailed = true;
    if (dir.firstFailure && s.toStderr)
      std::fprintf(stderr, "[error] log: %s; logging to stderr only\n", dir.why.c_str());
    return;
  }
  s.file = std::fopen(path.c_str(), "a");
  if (!s.file) {
    s.openFailed = true;
    if (s.toStderr) std::fprintf(stderr, "[error] log: cannot open %s\n", path.c_str());
  }
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::string text(message);
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(s.mutex);
    if (s.toStderr) {
      std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
    }
    if (s.toFile) {
      OpenLocked(s);
      if (s.file) {
        std::fprintf(s.file, "%s [%s] %s\n", Timestamp().c_str(), LogLevelName(level),
                     text.c_str());
        // Flushed per line: the log is most wanted after a crash.
        std::fflush(s.file);
      }
    }
    // Copied so that listeners run unlocked: one that calls AddListener or RemoveListener would
    // otherwise deadlock on this non-recursive mutex.
    listeners.reserve(s.listeners.size());
    for (auto& entry : s.listeners) listeners.push_back(entry.second);
  }
  for (auto& listener : listeners) listener(level, text);
}

void Log::SetStderrEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().toStderr = enabled;
}

bool Log::stderrEnabled() {
  std::lock_guard lock(State().mutex);
  return State().toStderr;
}

void Log::SetFileEnabled(bool enabled) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.toFile = enabled;
  if (!enabled) CloseLocked(s);
  // Cleared in both directions, so enabling the file again after a failed open gives it another
  // try.
  s.openFailed = false;
}

bool Log::fileEnabled() {
  std::lock_guard lock(State().mutex);
  return State().toFile;
}

int Log::AddListener(Listener listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Keys count up and are not handed out again after a removal, so a stale key does not hit a
  // newer listener.
  int key = s.nextKey++;
  s.listeners.emplace_back(key, std::move(listener));
  return key;
}

// A Write that has already copied the list can still call the listener after this returns. An
// unknown key changes nothing.
void Log::RemoveListener(int key) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [key](const auto& entry) { return entry.first == key; });
}

void Log::InstallAsDebugSink() {
  Debug::SetSink([](LogLevel level, const std::string& message) { Log::Write(level, message); });
}

void Log::CloseFile() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  CloseLocked(s);
}

}  // namespace engine
