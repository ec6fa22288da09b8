#include "engine/services/Application.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/LogFile.h"
#include "engine/services/detail/DataPath.h"

namespace engine {
namespace {

std::mutex g_pathMutex;
std::string g_overridePath;
std::string g_checkedPath;  // the path last looked at, and what was found
bool g_checkedUsable = false;
std::string g_checkedWhy;



std::string StripTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string ChosenPath() {
  if (!g_overridePath.empty()) return g_overridePath;
  if (std::string dir = EnvOrEmpty("GLYPHROLL_DATA_DIR"); !dir.empty())
    return StripTrailingSeparators(dir);
  if (std::string xdg = EnvOrEmpty("XDG_DATA_HOME"); !xdg.empty()) {
    return StripTrailingSeparators(xdg) + "/glyphroll";
  }
  if (std::string home = EnvOrEmpty("HOME"); !home.empty()) {
    return StripTrailingSeparators(home) + "/.local/share/glyphroll";
  }
  // No home at all (a bare container): fall back to the working directory.
  return "glyphroll-data";
}

}  // namespace

namespace detail {

DataPathState EnsurePersistentDataPath() {
  std::lock_guard lock(g_pathMutex);
  DataPathState state;
  state.path = ChosenPath();
  // Each path is looked at once: an unusable one is reported once and the services stop trying.
  if (state.path == g_checkedPath) {
    state.usable = g_checkedUsable;
    state.why = g_checkedWhy;
    return state;
  }
  std::error_code ec;
  std::filesystem::create_directories(state.path, ec);
  if (ec || !std::filesystem::is_directory(state.path, ec)) {
    state.usable = false;
    state.why = "cannot create the data directory " + state.path + ": " +
                (ec ? ec.message() : std::string("not a directory"));
  } else {
    // Writable? Root passes every permission check, other users may not.
    const std::string probe = state.path + "/.glyphroll-write-test";
    std::FILE* f = std::fopen(probe.c_str(), "w");
    if (!f) {
      state.usable = false;
      state.why = "cannot write in the data directory " + state.path + ": " + std::strerror(errno);
    } else {
      std::fclose(f);
      std::remove(probe.c_str());
    }
  }
  state.firstFailure = !state.usable;
  g_checkedPath = state.path;
  g_checkedUsable = state.usable;
  g_checkedWhy = state.why;
  return state;
}

}  // namespace detail

std::string Application::persistentDataPath() {
  detail::DataPathState state = detail::EnsurePersistentDataPath();
  if (state.firstFailure) Log::Error("data", state.why);
  return state.path;
}

bool Application::persistentDataUsable(std::string* why) {
  detail::DataPathState state = detail::EnsurePersistentDataPath();
  if (why) *why = state.why;
  return state.usable;
}

void Application::SetPersistentDataPath(std::string path) {
  {
    std::lock_guard lock(g_pathMutex);
    g_overridePath = StripTrailingSeparators(std::move(path));
    g_checkedPath.clear();  // look again, even at the same path
  }
  // The log file belongs to the data directory; reopen it there on the next line.
  LogFile::CloseFile();
}

}  // namespace engine
