#pragma once
// Process-wide application state: the persistent data directory. (Quitting, and the hooks run
// then, belong to engine::Runtime.)
#include <string>

namespace engine {

class Application {
 public:
  // The per-application directory that survives restarts, without a trailing separator. Chosen,
  // first match wins: SetPersistentDataPath (the --data-dir option), $GLYPHROLL_DATA_DIR,
  // $XDG_DATA_HOME/glyphroll, $HOME/.local/share/glyphroll. Created on demand; a directory that
  // cannot be created or written in is logged as an error once and the path is still returned.
  static std::string persistentDataPath();
  // Whether the directory can be used; `why` says what is wrong otherwise. The services skip
  // their files quietly while it cannot, so asking here and saying so is the one report. A
  // directory is looked at once per SetPersistentDataPath.
  static bool persistentDataUsable(std::string* why = nullptr);
  // Overrides the directory; an empty path goes back to the environment's choice.
  static void SetPersistentDataPath(std::string path);
};

}  // namespace engine
