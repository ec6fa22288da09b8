#pragma once
// Where assets live. The programs look, first match wins: in share/glyphroll/assets of the
// nearest folder above their own (so an installed game, /usr/bin/glyphroll with
// /usr/share/glyphroll/assets, and a build tree, which links build/<type>/share/glyphroll/assets
// to the repository's assets/, both find theirs, wherever they are moved); then the folder named
// by $GLYPHROLL_ASSETS_DIR; then ./assets. The browser build reads the folder packed into the
// page. Tests and tools may set the root.
#include <string>

namespace engine {

class AssetPaths {
 public:
  static const std::string& root();
  static void SetRoot(std::string root);
  // `relative` resolved against the root, unless it is already absolute.
  static std::string Resolve(const std::string& relative);
  // The folder found by the search above (what root() starts as).
  static std::string FindRoot();
};

}  // namespace engine
