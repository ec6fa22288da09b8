/*
 * Finds the assets folder once, on first use, and joins relative paths to it. The root is a single
 * shared string that SetRoot replaces, so paths resolved earlier keep the old root.
 */
#include "engine/core/AssetPaths.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace engine {

namespace {
constexpr const char* kBesideThePrograms = "share/glyphroll/assets";

std::string& RootRef() {
  static std::string root = AssetPaths::FindRoot();
  return root;
}
}  // namespace

std::string AssetPaths::FindRoot() {
#ifdef GLYPHROLL_ASSETS_DIR  // the browser build: packed into the page at this path
  return GLYPHROLL_ASSETS_DIR;
#else
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // For /usr/bin/glyphroll this tries /usr/bin/share/glyphroll/assets, then
  // /usr/share/glyphroll/assets. If the link can't be read, the search is skipped.
  if (!ec)
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
      fs::path candidate = dir / kBesideThePrograms;
      if (fs::is_directory(candidate, ec)) return candidate.string();
      // The root's parent is the root itself, so the loop needs this stop.
      if (dir == dir.root_path()) break;
    }
  if (const char* env = std::getenv("GLYPHROLL_ASSETS_DIR"); env && *env) return env;
  return "assets";
#endif
}

const std::string& AssetPaths::root() { return RootRef(); }
void AssetPaths::SetRoot(std::string root) { RootRef() = std::move(root); }
std::string AssetPaths::Resolve(const std::string& relative) {
  if (!relative.empty() && relative[0] == '/') return relative;
  return RootRef() + "/" + relative;
}

}  // namespace engine
