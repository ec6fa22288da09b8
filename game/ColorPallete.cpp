/*
 * Registers a loader that parses a JSON file, takes its optional name and fills a ColorPallete's
 * fields, giving null and an error text on failure.
 */
#include "game/ColorPallete.h"

#include <memory>
#include <string>

#include "engine/scene/AssetRegistry.h"
#include "engine/scene/Json.h"
#include "engine/scene/JsonReader.h"

void ColorPallete::RegisterAssetLoader() {
  engine::AssetRegistry::RegisterLoader<ColorPallete>(
      [](const std::string& path, std::string& error) -> std::shared_ptr<ColorPallete> {
        engine::Json j = engine::ReadJsonFile(path, error);
        // Failure is judged by the error text alone, before j is looked at.
        if (!error.empty()) return nullptr;
        auto palette = std::make_shared<ColorPallete>();
        engine::LoadContext ctx;
        ctx.file = path;
        ctx.kind = "asset";
        try {
          if (j.is_object() && j.contains("name")) {
            if (!j["name"].is_string()) ctx.Fail("\"name\" must be a string");
            palette->name = j["name"].get<std::string>();
          }
          engine::JsonReader::ReadRecord(j, *palette, ctx, false, {"name"});
        } catch (const engine::LoadError& e) {
          // Only LoadError becomes error text; other exceptions pass through to the caller.
          error = e.what();
          return nullptr;
        }
        return palette;
      });
}
