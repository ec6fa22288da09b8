#pragma once
// Records that stand alone in a JSON file: data assets such as palettes ({"name": "Dusk",
// ...fields}) and settings files. They may name assets and templates, not scene objects.
// Depends on: AssetRegistry, JsonReader.
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/scene/AssetRegistry.h"
#include "engine/scene/JsonReader.h"

namespace engine {

// Reads the record's fields from `j`, then runs its OnAfterDeserialize hooks. False with `error`
// filled (its file being `label`) when the record cannot be used; it may then be partly filled.
template <class T>
bool ReadRecordJson(const Json& j, T& record, const std::string& label, FileError& error,
                    std::initializer_list<const char*> skip = {}) {
  LoadContext ctx;
  ctx.file = label;
  ctx.kind = "asset";
  try {
    JsonReader::ReadRecord(j, record, ctx, false, skip);
    for (auto& fix : ctx.fixups) fix();
    for (auto& hook : ctx.hooks) hook();
  } catch (const LoadError& e) {
    error = FileError(label, e.place(), e.message());
    return false;
  } catch (const std::exception& e) {  // the JSON library's type errors among them
    error = FileError(label, ctx.Where(), e.what());
    return false;
  }
  return true;
}

// A loader for asset type T (an Object with Reflect) reading {"name": ..., fields}; without a
// "name" the asset is named after its file.
template <class T> void RegisterJsonAssetLoader() {
  AssetRegistry::RegisterLoader<T>([](const std::string& path,
                                      FileError& error) -> std::shared_ptr<T> {
    Json j = ReadJsonFile(path, error);
    if (j.is_discarded()) return nullptr;
    auto asset = std::make_shared<T>();
    if (j.is_object() && j.contains("name")) {
      if (!j["name"].is_string()) {
        error =
            FileError(path, "field \"name\"", "expected a string, got " + DescribeJson(j["name"]));
        return nullptr;
      }
      asset->name = j["name"].template get<std::string>();
    }
    return ReadRecordJson(j, *asset, path, error, {"name"}) ? asset : nullptr;
  });
}

}  // namespace engine
