#pragma once
// A fresh persistent data directory per test, removed afterwards. Tests run in parallel as
// separate processes, so none may share the directory CTest hands them. Also routes the log to
// the log file and silences it on stderr: warnings are expected in these tests and checked
// through a listener instead.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Application.h"
#include "engine/services/LogFile.h"

namespace glyphroll_test {

class TempDataDir {
 public:
  TempDataDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "glyphroll-test-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) std::abort();
    path = buf.data();
    engine::LogFile::Install();
    engine::LogFile::SetStderrEnabled(false);
    engine::Application::SetPersistentDataPath(path);
  }
  ~TempDataDir() {
    engine::Application::SetPersistentDataPath("");
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  std::string path;
};

inline std::vector<std::uint8_t> ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture() {
    key_ = engine::LogFile::AddListener([this](engine::LogLevel level, const std::string& message) {
      lines.push_back({level, message});
    });
  }
  ~LogCapture() { engine::LogFile::RemoveListener(key_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    engine::LogLevel level;
    std::string message;
  };
  bool Has(engine::LogLevel level, const std::string& part) const {
    for (const Line& l : lines)
      if (l.level == level && l.message.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<Line> lines;

 private:
  int key_;
};

}  // namespace glyphroll_test
