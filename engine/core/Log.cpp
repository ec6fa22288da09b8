/*
 * Joins subsystem and message into one line and passes it to the installed sink, or to stderr
 * while the sink is empty.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
Log::Sink& SinkRef() {
  static auto* sink = new Log::Sink;  // never destroyed: logging stays valid during exit
  return *sink;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view subsystem, std::string_view message) {
  std::string line;
  line.reserve(subsystem.size() + 2 + message.size());
  line.append(subsystem);
  // An empty subsystem gives the bare message, without a leading colon.
  if (!subsystem.empty()) line.append(": ");
  line.append(message);
  if (auto& sink = SinkRef()) {
    sink(level, line);
    return;
  }
  std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.c_str());
}

Log::Sink Log::SetSink(Sink sink) {
  Sink old = std::move(SinkRef());
  SinkRef() = std::move(sink);
  return old;
}

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  // Reached when the value is none of the enumerators, such as a cast integer.
  return "info";
}

}  // namespace engine
