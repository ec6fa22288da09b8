#pragma once
// Object templates. A Prefab is a handle to a template: either a template file (the scene file
// format with one root object, e.g. prefabs/GlyphBall.json) or a live object kept, usually
// inactive, in a scene. Instantiate copies the template into the active scene (or under a
// parent), remaps the references inside the copy to the copies, and wakes the new objects
// (Awake, OnEnable) once the whole copy is built and placed.
// Depends on: engine/core, Json.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/AssetPaths.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Json.h"

namespace engine {

// The parsed, structurally checked contents of a template file (shared by all handles).
struct PrefabData {
  std::string path;  // relative to AssetPaths::root()
  std::string name;  // of the root object
  Json json;
};

class Prefab {
 public:
  Prefab() = default;
  // The template file at `path` (relative to AssetPaths::root()), read once and cached. An empty
  // handle on failure, with the reason in `error` (logged when null).
  static Prefab Load(const std::string& path, FileError* error = nullptr);
  // A live object used as the template.
  static Prefab FromObject(GameObject* original);
  // Forgets cached template files (tests, content reloads).
  static void ClearCache();

  // True when the handle names a template that can be copied (a live template still exists).
  bool valid() const { return data_ != nullptr || object_.get() != nullptr; }
  explicit operator bool() const { return valid(); }
  // The template file's path; empty for a live template.
  const std::string& path() const;
  // The live template object, or null.
  GameObject* object() const { return object_.get(); }
  const std::shared_ptr<const PrefabData>& data() const { return data_; }
  // The root object's name.
  std::string name() const;

  friend bool operator==(const Prefab& a, const Prefab& b) {
    return a.data_ == b.data_ && a.object_.get() == b.object_.get();
  }

 private:
  std::shared_ptr<const PrefabData> data_;
  Ref<GameObject> object_;
};

// Copies a template. Without a pose, the copy's root keeps the template's local pose relative to
// its new parent (or the scene root); with one, the root is placed at that world position and
// rotation. With a parent the copy goes into the parent's scene, otherwise into the active scene.
// Returns the copy's root, or null (logged; see InstantiateError()).
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// Clones a live object and its children. References inside the subtree point at the copies,
// references to anything outside it are kept. Only persisted (reflected) fields are copied.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// The message of the last failed Instantiate (empty after a success).
const std::string& InstantiateError();

namespace detail {
// Where `component` sits in its object's subtree (child indices from `root`, then its index
// among the components of `root`'s descendant), and the reverse, for Instantiate<T>.
struct ComponentPath {
  std::vector<int> children;
  int index = -1;
};
ComponentPath PathOf(const Component* component, const GameObject* root);
Component* Follow(const GameObject* root, const ComponentPath& path);
}  // namespace detail

// Clones the object carrying `component` and returns the matching component of the copy.
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(T* component, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
  if (!Object::IsAlive(component)) return nullptr;
  auto path = detail::PathOf(component, component->gameObject());
  GameObject* copy = Instantiate(component->gameObject(), position, rotation, parent);
  return copy ? dynamic_cast<T*>(detail::Follow(copy, path)) : nullptr;
}
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(T* component, Transform* parent = nullptr) {
  if (!Object::IsAlive(component)) return nullptr;
  auto path = detail::PathOf(component, component->gameObject());
  GameObject* copy = Instantiate(component->gameObject(), parent);
  return copy ? dynamic_cast<T*>(detail::Follow(copy, path)) : nullptr;
}

}  // namespace engine
