/*
 * Holds the game objects of one scene and ends their lives with it. Objects enter through Adopt
 * and leave through Release, which are open to GameObject, or go all together in DestroyAll, which
 * the destructor runs.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine {

// An open scene: owns its game objects.
class Scene {
 public:
  explicit Scene(std::string name, int buildIndex = -1, std::string path = {})
      : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return true; }
  std::vector<GameObject*> GetRootGameObjects() const;
  // Every object of the scene, roots and children, in creation order.
  std::vector<GameObject*> allObjects() const;
  void DestroyAll();

 private:
  friend class GameObject;
  void Adopt(std::unique_ptr<GameObject> obj) { objects_.push_back(std::move(obj)); }
  // Hands ownership to the caller, so dropping the result frees the object; null when obj is not
  // in this scene.
  std::unique_ptr<GameObject> Release(GameObject* obj);

  std::string name_, path_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
