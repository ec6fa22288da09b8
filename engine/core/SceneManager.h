#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FileError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// Opens and replaces scenes. Loads requested during a frame happen after it.
class SceneManager {
 public:
  // Fills `scene` from a scene file; false with `error` filled when the file cannot be used.
  // SceneFile::Install (engine/scene) installs the scene file reader.
  using Loader = std::function<bool(const std::string& path, Scene& scene, FileError& error)>;
  static void SetLoader(Loader loader);

  static Scene* GetActiveScene();
  static void SetActiveScene(Scene* scene);
  // A new empty scene (replacing the open ones unless `additive`), for code-built scenes and tests.
  static Scene* CreateScene(const std::string& name, bool additive = false);
  // Requests a load by build index or path; carried out at the end of the frame.
  static void LoadScene(int buildIndex);
  static void LoadScene(const std::string& path);
  static void ReloadActiveScene();
  // Loads now (start-up, tools and tests). False when the scene cannot be opened, with the error
  // in `error` (logged when null).
  static bool LoadSceneNow(int buildIndex, FileError* error = nullptr);
  static bool LoadSceneNow(const std::string& path, FileError* error = nullptr);
  static bool hasPendingLoad();
  static void ProcessPendingLoad();
  // The error of the last load (not failed() after a success).
  static const FileError& lastError();

  static int sceneCountInBuildSettings();
  static std::string ScenePathByBuildIndex(int index);
  static int BuildIndexByScenePath(const std::string& path);
  // Reads the build list (assets/build.json by default). False with `error` (logged when null)
  // when it cannot be read.
  static bool LoadBuildSettings(const std::string& file = {}, FileError* error = nullptr);
  static void SetBuildScenes(std::vector<std::string> paths);

  static const std::vector<std::unique_ptr<Scene>>& openScenes();
  static Scene* dontDestroyOnLoadScene();
  // Every open object (the survivors' scene included).
  static std::vector<GameObject*> AllObjects();
  // Closes everything, survivors included (tests, shutdown).
  static void CloseAll();

  static Event<Scene*>& sceneLoaded();

  template <class T> static T* FindObjectOfType(bool includeInactive = false) {
    for (GameObject* go : AllObjects()) {
      if (!includeInactive && !go->activeInHierarchy()) continue;
      if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (GameObject* go : AllObjects()) {
      if (!includeInactive && !go->activeInHierarchy()) continue;
      for (T* t : go->GetComponents<T>()) out.push_back(t);
    }
    return out;
  }
};

template <class T> T* FindObjectOfType(bool includeInactive = false) {
  return SceneManager::FindObjectOfType<T>(includeInactive);
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return SceneManager::FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
