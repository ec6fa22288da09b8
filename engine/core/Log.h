#pragma once
// The one way code logs: Log::Error("save", "cannot write ...") writes the line
// "save: cannot write ..." at that level. The subsystem names where the line comes from: the
// library or tool ("scene", "asset", "save", "ui", "render", "spline", "spline mesh", "glyphs",
// "game", "glyphroll"). Lines go to one sink: stderr until the services layer installs the log
// file (LogFile::Install).
// Depends on: nothing.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  static void Info(std::string_view subsystem, std::string_view message) {
    Write(LogLevel::Info, subsystem, message);
  }
  static void Warning(std::string_view subsystem, std::string_view message) {
    Write(LogLevel::Warning, subsystem, message);
  }
  static void Error(std::string_view subsystem, std::string_view message) {
    Write(LogLevel::Error, subsystem, message);
  }
  static void Write(LogLevel level, std::string_view subsystem, std::string_view message);

  // Receives every line, "subsystem: message". Safe to call from any thread when the sink is.
  using Sink = std::function<void(LogLevel, const std::string& line)>;
  // Replaces the sink; an empty sink restores stderr. Returns the previous sink.
  static Sink SetSink(Sink sink);
};

// "info", "warning" or "error".
const char* LogLevelName(LogLevel level);

}  // namespace engine
