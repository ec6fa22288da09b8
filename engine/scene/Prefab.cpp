/*
 * Loads template files into shared, immutable PrefabData and makes the handles to them or to live
 * objects. Load goes from the cache to the file, then through the structure check, and only a
 * template that passes is cached, so a failed path is read again next time. PathOf and Follow
 * serve the component overloads of Instantiate: one records a component's position in the
 * original, the other finds the same position in the copy.
 */
#include "engine/scene/Prefab.h"

#include <filesystem>
#include <unordered_map>

#include "engine/core/AssetPaths.h"
#include "engine/core/Scene.h"
#include "engine/scene/detail/ObjectLoader.h"

namespace engine {

namespace {
std::unordered_map<std::string, std::shared_ptr<const PrefabData>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<const PrefabData>> cache;
  return cache;
}
}  // namespace

Prefab Prefab::Load(const std::string& path, FileError* error) {
  // The key is normalized as text only, so "prefabs/x/../a.json" and "prefabs/a.json" share one
  // entry.
  std::string key = std::filesystem::path(path).lexically_normal().generic_string();
  Prefab p;
  if (auto it = Cache().find(key); it != Cache().end()) {
    p.data_ = it->second;
    return p;
  }
  FileError err;
  Json json = ReadJsonFile(AssetPaths::Resolve(path), err, path);
  if (!json.is_discarded()) {
    // Check the shape now, so a scene naming a broken template fails to load; field values are
    // checked when the template is copied.
    LoadContext ctx;
    // The context is declared outside the try so that the second handler can still ask it for the
    // place.
    ctx.file = path;
    ctx.kind = "prefab";
    try {
      detail::FileStructure st = detail::ReadStructure(json, ctx, true, false);
      auto data = std::make_shared<PrefabData>();
      data->path = key;
      data->name = st.objects[st.roots.front()].name;
      data->json = std::move(json);
      // The cache takes its copy of the pointer before the move below empties `data`.
      Cache()[key] = data;
      p.data_ = std::move(data);
      return p;
    } catch (const LoadError& e) {
      err = FileError(path, e.place(), e.message());
    } catch (const std::exception& e) {
      err = FileError(path, ctx.Where(), e.what());
    }
  }
  ReportFileError(error, std::move(err), "prefab");
  return p;
}

Prefab Prefab::FromObject(GameObject* original) {
  Prefab p;
  if (Object::IsAlive(original)) p.object_ = original;
  return p;
}

// Existing handles keep their data alive, but a handle loaded afterwards holds a new PrefabData
// and compares unequal to them.
void Prefab::ClearCache() { Cache().clear(); }

const std::string& Prefab::path() const {
  static const std::string none;
  return data_ ? data_->path : none;
}

std::string Prefab::name() const {
  if (GameObject* go = object_.get()) return go->name;
  return data_ ? data_->name : std::string();
}

namespace detail {

ComponentPath PathOf(const Component* component, const GameObject* root) {
  ComponentPath path;
  const GameObject* go = component->gameObject();
  for (auto& c : go->components()) {
    ++path.index;
    if (c.get() == component) break;
  }
  // Walking upwards, each index goes in front so the list reads from the root down: child 0 of the
  // root's child 2 gives {2, 0}. A component on the root itself gives an empty list.
  for (const Transform* t = go->transform(); t && t->gameObject() != root; t = t->parent())
    path.children.insert(path.children.begin(), t->GetSiblingIndex());
  return path;
}

Component* Follow(const GameObject* root, const ComponentPath& path) {
  const GameObject* go = root;
  for (int i : path.children) {
    if (i < 0 || i >= go->transform()->childCount()) return nullptr;
    go = go->transform()->GetChild(i)->gameObject();
  }
  // A negative index must be rejected before the cast to size_t would turn it into a huge one.
  if (path.index < 0 || path.index >= static_cast<int>(go->components().size())) return nullptr;
  return go->components()[static_cast<size_t>(path.index)].get();
}

}  // namespace detail

}  // namespace engine
