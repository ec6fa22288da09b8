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

// Reads the record's fields from `j`, then runs its OnAfterDeserialize hooks. Returns an error
// ("asset: <label>: field "x": ...") or empty; on error the record may be partly filled.
template <class T>
std::string ReadRecordJson(const Json& j, T& record, const std::string& label,
                           std::initializer_list<const char*> skip = {}) {
  LoadContext ctx;
  ctx.file = label;
  ctx.kind = "asset";
  try {
    JsonReader::ReadRecord(j, record, ctx, false, skip);
    for (auto& fix : ctx.fixups) fix();
    for (auto& hook : ctx.hooks) hook();
  } catch (const LoadError& e) {
    return "asset: " + label + ": " + e.what();
  } catch (const std::exception& e) {
    return "asset: " + label + ": " + e.what();
  }
  return {};
}

// A loader for asset type T (an Object with Reflect) reading {"name": ..., fields}; without a
// "name" the asset is named after its file.
template <class T> void RegisterJsonAssetLoader() {
  AssetRegistry::RegisterLoader<T>(
      [](const std::string& path, std::string& error) -> std::shared_ptr<T> {
        Json j = ReadJsonFile(path, error);
        if (j.is_discarded()) return nullptr;
        auto asset = std::make_shared<T>();
        if (j.is_object() && j.contains("name")) {
          if (!j["name"].is_string()) {
            error = "\"name\" must be a string, got " + DescribeJson(j["name"]);
            return nullptr;
          }
          asset->name = j["name"].template get<std::string>();
        }
        error = ReadRecordJson(j, *asset, path, {"name"});
        return error.empty() ? asset : nullptr;
      });
}

}  // namespace engine
