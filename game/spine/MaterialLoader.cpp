/*
 * Reads a JSON file into a new render material and hands that reader to the asset registry. The
 * registered function parses the file, then passes the document to ReadMaterial with a LoadContext
 * whose path follows the key being read. An exception thrown on the way ends up in the caller's
 * FileError together with a null result, so a half-filled material never leaves this code.
 */
#include "game/spine/MaterialLoader.h"

#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/scene/AssetRegistry.h"
#include "engine/scene/Json.h"
#include "engine/scene/JsonReader.h"

namespace {

std::shared_ptr<engine::Material> ReadMaterial(const engine::Json& j, engine::LoadContext& ctx) {
  if (!j.is_object()) ctx.Expected("an object", j);
  auto m = std::make_shared<engine::Material>();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const engine::Json& v = it.value();
    // Set before the value is looked at, so an error about it can name the key.
    ctx.path = {key};
    if (key == "name") {
      if (!v.is_string()) ctx.Expected("a string", v);
      m->name = v.get<std::string>();
    } else if (key == "shader") {
      // A value that is not text becomes the empty string, matches none of the names below and
      // ends in the same error as an unknown word.
      std::string s = v.is_string() ? v.get<std::string>() : std::string();
      if (s == "Lit")
        m->shader = engine::ShaderKind::Lit;
      else if (s == "Unlit")
        m->shader = engine::ShaderKind::Unlit;
      else if (s == "Additive")
        m->shader = engine::ShaderKind::Additive;
      else
        ctx.Expected("\"Lit\", \"Unlit\" or \"Additive\"", v);
    } else if (key == "renderQueue") {
      m->renderQueue = static_cast<int>(ctx.ReadSigned(v, -1000000, 1000000));
    } else if (key == "colors" || key == "floats") {
      if (!v.is_object()) ctx.Expected("an object of named properties", v);
      for (auto p = v.begin(); p != v.end(); ++p) {
        // Two levels here, for example colors then _Color, so the error points at the one
        // property.
        ctx.path = {key, p.key()};
        if (key == "colors")
          m->SetColor(p.key(), ctx.ReadColor(p.value()));
        else
          m->SetFloat(p.key(), static_cast<float>(ctx.ReadNumber(p.value(), true)));
      }
    } else {
      ctx.path.clear();
      ctx.Fail("unknown key \"" + key + "\"");
    }
  }
  ctx.path.clear();
  return m;
}

}  // namespace

void RegisterMaterialAssetLoader() {
  engine::AssetRegistry::RegisterLoader<engine::Material>(
      [](const std::string& path, engine::FileError& error) -> std::shared_ptr<engine::Material> {
        engine::Json j = engine::ReadJsonFile(path, error);
        if (j.is_discarded()) return nullptr;
        // Declared outside the try block because the second handler still asks it for the place.
        engine::LoadContext ctx;
        ctx.file = path;
        ctx.kind = "asset";
        try {
          return ReadMaterial(j, ctx);
        } catch (const engine::LoadError& e) {
          error = engine::FileError(path, e.place(), e.message());
        } catch (const std::exception& e) {  // the JSON library's type errors among them
          error = engine::FileError(path, ctx.Where(), e.what());
        }
        return nullptr;
      });
}
