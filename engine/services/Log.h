#pragma once
// The engine log: every line goes to stderr and to "glyphroll.log" in the persistent data
// directory. Debug::Log and friends forward here once InstallAsDebugSink has run. Safe to call
// from any thread.
// Depends on: engine/core Debug (LogLevel, the sink slot), Application (the data directory).
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"

namespace engine {

// "info", "warning" or "error".
const char* LogLevelName(LogLevel level);

class Log {
 public:
  using Listener = std::function<void(LogLevel, const std::string&)>;

  // Writes one line. Never throws; a log file that cannot be opened is reported once on stderr.
  static void Write(LogLevel level, std::string_view message);
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }

  // Tests silence stderr so expected warnings do not clutter their output.
  static void SetStderrEnabled(bool enabled);
  static bool stderrEnabled();
  // The file is opened on the first line after it is enabled (and after the data directory
  // changes), so nothing is created until something is logged.
  static void SetFileEnabled(bool enabled);
  static bool fileEnabled();

  // Called with every line after it is written (tests, the debug overlay). Returns a key for
  // RemoveListener. Listeners must not log themselves.
  static int AddListener(Listener listener);
  static void RemoveListener(int key);

  // Routes Debug::Log, LogWarning and LogError here.
  static void InstallAsDebugSink();

  // Closes the file; the next line reopens it under the current data directory.
  static void CloseFile();
};

}  // namespace engine
