#pragma once
// Scene files and template files (JSON, under the assets folder):
//
//   {"name": "Level 1",
//    "render": {...},                                  scene sections, see RegisterSection
//    "objects": [
//      {"id": 10, "name": "Track", "active": true, "parent": 3, "layer": 0, "tag": "Untagged",
//       "transform": {"position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//       "components": [{"type": "Bendara", "enabled": true, ...fields}]}]}
//
// Ids are positive, unique within a file and used only by references in it. Every key but "id"
// may be left out (defaults as shown; a missing field keeps the component's default). Transform
// values are local to the parent, the rotation in Euler degrees; children follow their parent in
// file order. "name" is for people (the scene is named after its file). A template file has
// exactly one root object and no sections. Field syntax: JsonReader.h.
//
// Loading creates every object and component, resolves references (forward ones too), calls the
// OnAfterDeserialize hooks and only then lets Awake and OnEnable run, in file order. A bad file
// loads nothing: the message names the file, the object, the component and the field.
// Depends on: engine/core, ComponentRegistry, JsonReader, JsonWriter.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/AssetPaths.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Json.h"
#include "engine/scene/JsonReader.h"
#include "engine/scene/JsonWriter.h"

namespace engine {

class SceneFile {
 public:
  // Makes SceneManager load scenes through Load, and registers the built-in event methods
  // (GameObject.SetActive). Call once at start-up, after the libraries registered their types.
  static void Install();

  // Loads `path` (relative to AssetPaths::root()) into `scene`. False when the file cannot be
  // used, with the error in `error` (logged when null); nothing of the file is then loaded.
  static bool Load(const std::string& path, Scene& scene, FileError* error = nullptr);
  // The same from JSON in memory; `label` names it in messages.
  static bool LoadJson(const Json& file, Scene& scene, const std::string& label,
                       FileError* error = nullptr);

  // The scene as a file: its sections and every object, roots in order, each followed by its
  // children. OnBeforeSerialize hooks run first. Objects loaded from a file keep their ids.
  static Json ToJson(const Scene& scene);
  // A template file of `root` and its children (references leaving the subtree are written as
  // none, with a warning).
  static Json ToJson(GameObject* root);
  // Write atomically to `path` (relative to AssetPaths::root()). Return an error message, or empty.
  static std::string Save(const Scene& scene, const std::string& path);
  static std::string Save(GameObject* root, const std::string& path);

  // A scene section: a top-level key of scene files other than "name" and "objects", e.g. the
  // renderer's fog, ambient light and background. `load` gets the value, or null when the file has
  // none, once the objects are read; it returns an error message or empty. `save` returns the
  // value to write, or null to leave the section out. A section without a handler is ignored with
  // a warning.
  using SectionLoad = std::function<std::string(const Json* value)>;
  using SectionSave = std::function<Json()>;
  static void RegisterSection(const std::string& name, SectionLoad load, SectionSave save);
  // A section that is a reflected record (references and assets allowed), reached through
  // `settings`. A scene without the section resets the record to its defaults.
  template <class T>
  static void RegisterSection(const std::string& name, std::function<T&()> settings) {
    Section s;
    s.stage = [settings](const Json* value, LoadContext& ctx) -> std::function<void()> {
      auto staged = std::make_shared<T>();
      if (value) JsonReader::ReadRecord(*value, *staged, ctx);
      return [settings, staged] { settings() = std::move(*staged); };
    };
    s.save = [settings](SaveContext& ctx) {
      Json o = Json::object();
      JsonWriter::WriteRecord(settings(), o, ctx);
      return o;
    };
    AddSection(name, std::move(s));
  }

 private:
  friend struct SceneFileAccess;
  struct Section {
    // Reads the value (null when absent) and returns how to apply it; throws LoadError.
    std::function<std::function<void()>(const Json* value, LoadContext& ctx)> stage;
    std::function<Json(SaveContext& ctx)> save;
  };
  static void AddSection(const std::string& name, Section section);
};

}  // namespace engine
