#pragma once
// Assets (glyphs, glyph sets, palettes, materials, ...): engine Objects loaded from files under
// the assets folder, one loader per type, cached by path. The registry owns what it loaded; fields
// hold std::shared_ptr<T> or Ref<T>. An asset destroyed with Object::DestroyImmediate reads as
// none through every Ref and is loaded afresh the next time its path is asked for.
// Depends on: engine/core (Object, AssetPaths, FileError).
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/AssetPaths.h"
#include "engine/core/FileError.h"
#include "engine/core/Object.h"

namespace engine {

class AssetRegistry {
 public:
  template <class T>
  using Loader =
      std::function<std::shared_ptr<T>(const std::string& resolvedPath, FileError& error)>;

  // Installs the loader of asset type T (replacing an earlier one). The loader gets the file's
  // full path; it returns the asset, or null with `error`'s place and message set (the registry
  // names the file).
  template <class T> static void RegisterLoader(Loader<T> loader) {
    static_assert(std::is_base_of_v<Object, T>);
    SetLoader(typeid(T),
              [loader = std::move(loader)](const std::string& p, FileError& e)
                  -> std::shared_ptr<Object> { return loader(p, e); });
  }

  // The asset at `path` (relative to AssetPaths::root()), loaded on first use and cached. Null on
  // failure, with the reason in `error` (logged when null). An asset without a name after
  // loading is named after its file stem.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path, FileError* error = nullptr) {
    static_assert(std::is_base_of_v<Object, T>);
    FileError err;
    std::shared_ptr<Object> obj = LoadUntyped(path, typeid(T), err);
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(obj);
    if (obj && !typed) err = FileError(path, {}, "already loaded as an asset of another type");
    if (!typed) ReportFileError(error, std::move(err), "asset");
    return typed;
  }

  // Puts an asset made in code under `path`, as if it had been loaded from there.
  static void Add(const std::string& path, std::shared_ptr<Object> asset);
  // Forgets the cached asset (holders keep theirs); the next Load reads the file again.
  static void Unload(const std::string& path);
  static void UnloadAll();
  // The path an asset was loaded from (or added under); empty when it did not come from here.
  static std::string PathOf(const Object* asset);
  // The cached asset, if it is still alive.
  static std::shared_ptr<Object> Cached(const std::string& path);
  static bool HasLoader(std::type_index type);

 private:
  using UntypedLoader = std::function<std::shared_ptr<Object>(const std::string&, FileError&)>;
  static void SetLoader(std::type_index type, UntypedLoader loader);
  static std::shared_ptr<Object> LoadUntyped(const std::string& path, std::type_index type,
                                             FileError& error);
};

}  // namespace engine
