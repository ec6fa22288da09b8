/*
 * Loads assets through the loader registered for their type and keeps them in a cache keyed by
 * normalised path, with a second map from instance id back to path. A load tries the cache first,
 * then resolves the path, runs the loader and stores the result through Add. Both maps live in one
 * shared state and are changed together, so an asset's path can be found for as long as it is
 * cached.
 */
#include "engine/scene/AssetRegistry.h"

#include <filesystem>
#include <unordered_map>

#include "engine/core/AssetPaths.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
struct Entry {
  std::shared_ptr<Object> asset;
  int id = 0;
};
struct State {
  std::unordered_map<std::type_index,
                     std::function<std::shared_ptr<Object>(const std::string&, FileError&)>>
      loaders;
  std::unordered_map<std::string, Entry> cache;
  std::unordered_map<int, std::string> paths;  // instance id -> path
};
State& S() {
  static State s;
  return s;
}
// Gives different spellings of a path one key: "a/../b.png" and "./b.png" both become "b.png".
// This works on the text alone and does not look at the disk.
std::string Key(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().generic_string();
}

// The reverse entry goes first because its id is read from the cache entry that is then erased.
void Forget(const std::string& key) {
  auto& s = S();
  auto it = s.cache.find(key);
  if (it == s.cache.end()) return;
  s.paths.erase(it->second.id);
  s.cache.erase(it);
}
}  // namespace

void AssetRegistry::SetLoader(std::type_index type, UntypedLoader loader) {
  S().loaders[type] = std::move(loader);
}

bool AssetRegistry::HasLoader(std::type_index type) { return S().loaders.count(type) != 0; }

std::shared_ptr<Object> AssetRegistry::Cached(const std::string& path) {
  auto& s = S();
  std::string key = Key(path);
  auto it = s.cache.find(key);
  if (it == s.cache.end()) return nullptr;
  // The cache's shared_ptr keeps a destroyed asset's memory, so the pointer alone cannot show that
  // it is gone; the stored id can.
  if (!Object::IsAlive(it->second.id)) {  // destroyed: load afresh next time
    Forget(key);
    return nullptr;
  }
  return it->second.asset;
}

std::shared_ptr<Object> AssetRegistry::LoadUntyped(const std::string& path, std::type_index type,
                                                   FileError& error) {
  // A hit is returned whatever type was asked for; Load casts it and reports a mismatch.
  if (std::shared_ptr<Object> cached = Cached(path)) return cached;
  auto& s = S();
  error = FileError(path, {}, {});
  auto lit = s.loaders.find(type);
  if (lit == s.loaders.end()) {
    error.message = "no loader is registered for its asset type";
    return nullptr;
  }
  std::string resolved = AssetPaths::Resolve(path);
  if (!std::filesystem::exists(resolved)) {
    error.message = "the asset file does not exist";
    return nullptr;
  }
  std::shared_ptr<Object> asset;
  try {
    asset = lit->second(resolved, error);
  } catch (const std::exception& e) {  // a loader's own slip: still a message, never an abort
    error.message = e.what();
    asset = nullptr;
  }
  // Names the path as the caller wrote it, replacing whatever place the loader or the resolved
  // path put there.
  error.file = path;
  if (!asset) {
    if (error.message.empty()) error.message = "the loader failed";
    return nullptr;
  }
  if (asset->name.empty()) asset->name = std::filesystem::path(path).stem().string();
  Add(path, asset);
  return asset;
}

void AssetRegistry::Add(const std::string& path, std::shared_ptr<Object> asset) {
  auto& s = S();
  std::string key = Key(path);
  // Dropping the old entry first removes its id from the reverse map too. A null asset therefore
  // simply clears the path.
  Forget(key);
  if (!asset) return;
  // The id is read before the pointer is moved into the cache.
  int id = asset->GetInstanceID();
  s.paths[id] = key;
  s.cache[key] = Entry{std::move(asset), id};
}

void AssetRegistry::Unload(const std::string& path) { Forget(Key(path)); }

void AssetRegistry::UnloadAll() {
  S().cache.clear();
  S().paths.clear();
}

std::string AssetRegistry::PathOf(const Object* asset) {
  if (!Object::IsAlive(asset)) return {};
  auto& s = S();
  auto it = s.paths.find(asset->GetInstanceID());
  return it == s.paths.end() ? std::string() : it->second;
}

}  // namespace engine
