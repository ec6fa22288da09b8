/*
 * Restores a directory from IndexedDB and copies it back on request, with the page's JavaScript
 * reporting each result through the two exported C functions. One shared state holds the waiting
 * callback, the flags that keep copies from overlapping and the counts. Mount has to come first,
 * since a Sync copies mounted directories.
 */
#include "engine/backend/WebStorage.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <utility>

namespace {

struct StorageState {
  std::function<void(const std::string&)> ready;
  bool syncing = false;
  bool again = false;  // a sync was asked for while one ran
  int done = 0, failed = 0;
};

StorageState& State() {
  // Never deleted, so a late callback can't meet a destroyed object.
  static StorageState* s = new StorageState;  // callbacks may arrive at any time
  return *s;
}

EM_JS(void, MountIdbfs, (const char* path), {
  var dir = UTF8ToString(path);
  try {
    FS.mkdirTree(dir);
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    console.warn("storage: cannot mount " + dir + ": " + e);
    _glyphroll_storage_loaded(0);
    return;
  }
  FS.syncfs(
      true, function(err) {
        if (err) console.warn("storage: cannot read the saved data: " + err);
        _glyphroll_storage_loaded(err ? 0 : 1);
      });
});

EM_JS(void, SyncIdbfs, (), {
  FS.syncfs(
      false, function(err) {
        if (err) console.warn("storage: cannot store the data: " + err);
        _glyphroll_storage_synced(err ? 0 : 1);
      });
});

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void glyphroll_storage_loaded(int ok) {
  // Taken out before the call, so it runs once and may itself call Mount.
  auto ready = std::move(State().ready);
  State().ready = nullptr;
  if (ready) ready(ok ? "" : "storage: the saved data could not be read; starting afresh");
}

EMSCRIPTEN_KEEPALIVE void glyphroll_storage_synced(int ok) {
  StorageState& s = State();
  s.syncing = false;
  ++(ok ? s.done : s.failed);
  // Three requests during a copy lead to one more copy, not three. syncing is already false here,
  // or Sync would only set the flag again.
  if (s.again) {
    s.again = false;
    engine::WebStorage::Sync();
  }
}
}

namespace engine {

void WebStorage::Mount(const std::string& path,
                       std::function<void(const std::string& error)> ready) {
  // Stored before mounting, because a failed mount calls back before MountIdbfs returns.
  State().ready = std::move(ready);
  MountIdbfs(path.c_str());
}

void WebStorage::Sync() {
  StorageState& s = State();
  if (s.syncing) {
    s.again = true;
    return;
  }
  s.syncing = true;
  SyncIdbfs();
}

bool WebStorage::busy() { return State().syncing || State().again; }
int WebStorage::syncsDone() { return State().done; }
int WebStorage::syncsFailed() { return State().failed; }

}  // namespace engine
