#pragma once
// The data directory in the browser (browser build only): emscripten's IDBFS mounted at a path,
// so the save file and the preferences live in the page's IndexedDB and survive a reload and a
// closed tab. Files are written to memory first; Sync copies the directory to IndexedDB, one
// copy at a time (a request made during a copy runs once it ends).
#include <functional>
#include <string>

namespace engine {

class WebStorage {
 public:
  // Mounts IDBFS at `path` and restores what IndexedDB holds. The copy is asynchronous: `ready`
  // runs from the browser's event loop once it is done, with an empty error or "storage: ..."
  // (the directory is then usable but starts empty).
  static void Mount(const std::string& path, std::function<void(const std::string& error)> ready);
  // Copies the mounted directory to IndexedDB (after a save, when the page is hidden).
  static void Sync();
  // Whether a copy is running or waiting to run.
  static bool busy();
  // Copies that finished, and those that failed (tests and the page's test hook).
  static int syncsDone();
  static int syncsFailed();
};

}  // namespace engine
