#include "engine/services/Application.h"

#include <atomic>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/services/Log.h"
#include "engine/services/detail/DataPath.h"

namespace engine {
namespace {

std::mutex g_pathMutex;
std::string g_overridePath;
std::string g_createdPath;  // the last path known to exist as a directory

std::mutex g_hookMutex;
std::vector<std::pair<int, std::function<void()>>> g_quitHooks;
int g_nextHookKey = 1;

std::atomic<bool> g_quitRequested{false};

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

std::string EnsurePersistentDataPath(std::string* error) {
  std::lock_guard lock(g_pathMutex);
  std::string path = ChosenPath();
  if (path == g_createdPath) return path;
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (!ec && std::filesystem::is_directory(path, ec)) {
    g_createdPath = path;
  } else if (error) {
    *error = "cannot create the data directory " + path + ": " +
             (ec ? ec.message() : std::string("not a directory"));
  }
  return path;
}

}  // namespace detail

std::string Application::persistentDataPath() {
  std::string error;
  std::string path = detail::EnsurePersistentDataPath(&error);
  if (!error.empty()) Log::Error(error);
  return path;
}

void Application::SetPersistentDataPath(std::string path) {
  {
    std::lock_guard lock(g_pathMutex);
    g_overridePath = StripTrailingSeparators(std::move(path));
  }
  // The log file belongs to the data directory; reopen it there on the next line.
  Log::CloseFile();
}

int Application::AddQuitHook(std::function<void()> fn) {
  std::lock_guard lock(g_hookMutex);
  int key = g_nextHookKey++;
  g_quitHooks.emplace_back(key, std::move(fn));
  return key;
}

void Application::RemoveQuitHook(int key) {
  std::lock_guard lock(g_hookMutex);
  std::erase_if(g_quitHooks, [key](const auto& hook) { return hook.first == key; });
}

void Application::RunQuitHooks() {
  // One hook at a time off the front, so a hook may add or remove others while quitting.
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard lock(g_hookMutex);
      if (g_quitHooks.empty()) return;
      fn = std::move(g_quitHooks.front().second);
      g_quitHooks.erase(g_quitHooks.begin());
    }
    // A failing hook must not keep the later ones (saving progress among them) from running.
    try {
      if (fn) fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("quit hook failed: ") + e.what());
    }
  }
}

void Application::Quit() { g_quitRequested = true; }
bool Application::isQuitRequested() { return g_quitRequested; }
void Application::CancelQuit() { g_quitRequested = false; }

}  // namespace engine
