#pragma once
#include <string>

namespace engine {

// Where assets live: GLYPHROLL_ASSETS_DIR by default, overridable (tests, installed games).
class AssetPaths {
 public:
  static const std::string& root();
  static void SetRoot(std::string root);
  // `relative` resolved against the root, unless it is already absolute.
  static std::string Resolve(const std::string& relative);
};

}  // namespace engine
