#pragma once
// The log file: once installed, every line of engine::Log goes to stderr and to "glyphroll.log"
// in the persistent data directory, and to the listeners. Safe to call from any thread.
// Depends on: engine/core Log (the sink slot), Application (the data directory).
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

class LogFile {
 public:
  using Listener = std::function<void(LogLevel, const std::string& line)>;

  // Routes engine::Log here.
  static void Install();
  // Writes one line. Never throws; a log file that cannot be opened is reported once on stderr.
  static void Write(LogLevel level, const std::string& line);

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

  // Closes the file; the next line reopens it under the current data directory.
  static void CloseFile();
};

}  // namespace engine
