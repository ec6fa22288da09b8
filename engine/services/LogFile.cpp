/*
 * Acts as the sink behind engine::Log: Install hands Write to Log::SetSink, and Write passes each
 * line to stderr, the file and the listeners. One mutex guards the switches, the file handle and
 * the listener list, while the listeners themselves run after it is released. Opening waits until
 * a line needs the file, so after a close the next line opens it under the directory then in
 * force.
 */
#include "engine/services/LogFile.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/services/detail/DataPath.h"
#include "engine/services/detail/Timestamp.h"

namespace engine {
namespace {

constexpr const char* kLogFileName = "glyphroll.log";

struct LogState {
  std::mutex mutex;
  bool toStderr = true;
  bool toFile = true;
  std::FILE* file = nullptr;
  bool openFailed = false;  // reported once until the file is closed or re-enabled
  std::vector<std::pair<int, LogFile::Listener>> listeners;
  int nextKey = 1;
};

LogState& State() {
  static LogState* state = new LogState;  // never destroyed: logging stays valid during exit
  return *state;
}

void CloseLocked(LogState& s) {
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.openFailed = false;
}

// Runs with the log mutex held and takes the data path mutex inside EnsurePersistentDataPath. Code
// holding the path mutex must therefore not call in here, which is why SetPersistentDataPath
// releases it before CloseFile.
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

void LogFile::Write(LogLevel level, const std::string& text) {
  LogState& s = State();
  // Filled under the lock and called after it, so a listener can add or remove listeners without
  // blocking on a mutex its own thread holds.
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(s.mutex);
    if (s.toStderr) {
      std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
    }
    if (s.toFile) {
      OpenLocked(s);
      if (s.file) {
        std::fprintf(s.file, "%s [%s] %s\n", detail::Timestamp(detail::Clock::Local).c_str(),
                     LogLevelName(level),
                     text.c_str());
        // Flushed per line: the log is most wanted after a crash.
        std::fflush(s.file);
      }
    }
    listeners.reserve(s.listeners.size());
    for (auto& entry : s.listeners) listeners.push_back(entry.second);
  }
  for (auto& listener : listeners) listener(level, text);
}

void LogFile::SetStderrEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().toStderr = enabled;
}

bool LogFile::stderrEnabled() {
  std::lock_guard lock(State().mutex);
  return State().toStderr;
}

void LogFile::SetFileEnabled(bool enabled) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.toFile = enabled;
  if (!enabled) CloseLocked(s);
  // Enabling an already enabled file also clears an earlier failure, so the next line tries to
  // open it again.
  s.openFailed = false;
}

bool LogFile::fileEnabled() {
  std::lock_guard lock(State().mutex);
  return State().toFile;
}

int LogFile::AddListener(Listener listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int key = s.nextKey++;
  s.listeners.emplace_back(key, std::move(listener));
  return key;
}

// Removal does not wait for a Write in progress, whose copy may still call the listener; what it
// refers to must outlive that call.
void LogFile::RemoveListener(int key) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [key](const auto& entry) { return entry.first == key; });
}

void LogFile::Install() { Log::SetSink(&LogFile::Write); }

void LogFile::CloseFile() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  CloseLocked(s);
}

}  // namespace engine
