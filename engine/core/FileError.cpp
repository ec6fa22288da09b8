/*
 * Helpers for file readers: they load text, turn a byte offset into a readable position, and
 * format an error or pass it on.
 */
#include "engine/core/FileError.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

std::string FileError::ToString() const {
  // File "a.json", an empty place and message "bad" give "a.json: bad".
  std::string s = file;
  for (const std::string* part : {&place, &message}) {
    if (part->empty()) continue;
    if (!s.empty()) s += ": ";
    s += *part;
  }
  return s;
}

bool ReportFileError(FileError* out, FileError e, std::string_view subsystem) {
  if (out) {
    *out = std::move(e);
  } else {
    Log::Error(subsystem, e.ToString());
  }
  return false;
}

bool ReadTextFile(const std::string& path, std::string& text, FileError& error) {
  // With an error code, a failed lookup returns false instead of throwing, and the open below
  // reports it.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error.message = "is a directory, not a file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error.message = "cannot open file";
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error.message = "read failed";
    return false;
  }
  return true;
}

std::string TextPlace(std::string_view text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace engine
