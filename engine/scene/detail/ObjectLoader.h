#pragma once
// Internals shared by scene files, template files and Instantiate: the object list of a file
// checked for shape (ids, parents, component types), and its loading into a scene.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/scene/JsonReader.h"

namespace engine::detail {

struct ObjectEntry {
  const Json* json = nullptr;
  int id = 0;
  std::string name = "GameObject";
  int parent = 0;         // file id, 0 for a root
  long parentIndex = -1;  // index in the entry list
  bool active = true;
  int layer = 0;
  std::string tag = "Untagged";
  const Json* transform = nullptr;
  const Json* components = nullptr;
};

struct FileStructure {
  std::vector<ObjectEntry> objects;
  std::unordered_map<int, size_t> byId;
  std::vector<size_t> roots;
};

// Throws LoadError. Keys other than "name" and "objects" are scene sections when allowed.
FileStructure ReadStructure(const Json& file, LoadContext& ctx, bool singleRoot,
                            bool allowSections);

struct LoadRequest {
  std::string label;           // file name in messages
  std::string kind = "scene";  // message prefix
  Scene* scene = nullptr;      // the active scene when null
  Transform* parent = nullptr;
  bool singleRoot = false;
  bool sections = true;
  bool rememberIds = false;  // scene loads: keep file ids for saving the scene again
  bool copy = false;
  std::unordered_map<int, std::shared_ptr<Object>>* liveAssets = nullptr;
  std::optional<Vector3> position;
  std::optional<Quaternion> rotation;
};

struct LoadOutcome {
  std::string kind;  // the request's kind, for messages of copies
  FileError error;   // failed() when nothing was loaded
  std::vector<GameObject*> roots;
};

// Creates the file's objects inside a LifecycleBatch, resolves references, runs the
// OnAfterDeserialize hooks and applies the sections; on error destroys everything it created
// (nothing was woken) and returns the error, its file being the request's label.
LoadOutcome LoadObjects(const Json& file, const LoadRequest& request);

}  // namespace engine::detail
