#pragma once
// The tools' check of a file named on the command line, before any reader opens it: a directory,
// a missing or unreadable path or a special file gets a clear message instead of a stream error.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace tools {

// Empty when `path` is a regular file this process may read; else what is wrong with it, to
// follow the path in a message ("adir: is a directory, not a file").
inline std::string InputFileProblem(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (path.empty()) return "no file named";
  if (ec || !fs::exists(st)) return "does not exist";
  if (fs::is_directory(st)) return "is a directory, not a file";
  if (!fs::is_regular_file(st)) return "is not a regular file";
  if (::access(path.c_str(), R_OK) != 0)
    return std::string("cannot be read: ") + std::strerror(errno);
  return {};
}

// Empty when a file can be written at `path`: not a directory, and its folder exists.
inline std::string OutputFileProblem(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path.empty()) return "no file named";
  if (fs::is_directory(path, ec)) return "is a directory, not a file";
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty() && !fs::is_directory(parent, ec)) return "is in a folder that does not exist";
  return {};
}

}  // namespace tools
