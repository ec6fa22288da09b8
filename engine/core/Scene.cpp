#include "engine/core/Scene.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {

// ---------------------------------------------------------------------------------------------
// Scene

Scene::~Scene() { DestroyAll(); }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->transform()->parent()) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Scene::allObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_) out.push_back(o.get());
  return out;
}

void Scene::DestroyAll() {
  while (!objects_.empty()) {
    // Destroy roots (children go with them), last first.
    GameObject* victim = nullptr;
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
      if (!(*it)->transform()->parent()) {
        victim = it->get();
        break;
      }
    if (!victim) victim = objects_.back().get();
    size_t before = objects_.size();
    Object::DestroyImmediate(victim);
    // An object that could not go by itself (already marked dead) is dropped here, so this
    // loop always ends.
    if (objects_.size() == before) Release(victim).reset();
  }
}

std::unique_ptr<GameObject> Scene::Release(GameObject* obj) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == obj; });
  if (it == objects_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  objects_.erase(it);
  return owned;
}

}  // namespace engine
