#include "engine/core/AssetPaths.h"

#include <string>

namespace engine {

namespace {
std::string& RootRef() {
#ifdef GLYPHROLL_ASSETS_DIR
  static std::string root = GLYPHROLL_ASSETS_DIR;
#else
  static std::string root = "assets";
#endif
  return root;
}
}  // namespace

const std::string& AssetPaths::root() { return RootRef(); }
void AssetPaths::SetRoot(std::string root) { RootRef() = std::move(root); }
std::string AssetPaths::Resolve(const std::string& relative) {
  if (!relative.empty() && relative[0] == '/') return relative;
  return RootRef() + "/" + relative;
}

}  // namespace engine
