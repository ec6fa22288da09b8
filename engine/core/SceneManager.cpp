#include "engine/core/SceneManager.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/AssetPaths.h"
#include "engine/core/Debug.h"

namespace engine {

namespace {
struct SceneState {
  std::vector<std::unique_ptr<Scene>> open;
  std::unique_ptr<Scene> survivors;
  Scene* active = nullptr;
  SceneManager::Loader loader;
  std::vector<std::string> buildScenes;
  bool buildLoaded = false;
  bool pending = false;
  int pendingIndex = -1;
  std::string pendingPath;
  std::string lastError;
  Event<Scene*> loaded;
};
// Never destroyed, like the live table: exit handlers (tests, fuzzers) may still close scenes.
SceneState& S() {
  static auto* s = new SceneState();
  return *s;
}
}  // namespace

void SceneManager::SetLoader(Loader loader) { S().loader = std::move(loader); }

Scene* SceneManager::GetActiveScene() { return S().active; }

void SceneManager::SetActiveScene(Scene* scene) { S().active = scene; }

Scene* SceneManager::CreateScene(const std::string& name, bool additive) {
  auto& s = S();
  if (!additive) {
    auto old = std::move(s.open);
    s.open.clear();
    s.active = nullptr;
    old.clear();  // destroys the objects of the replaced scenes
  }
  s.open.push_back(std::make_unique<Scene>(name));
  if (!s.active) s.active = s.open.back().get();
  return s.open.back().get();
}

void SceneManager::LoadScene(int buildIndex) {
  auto& s = S();
  s.pending = true;
  s.pendingIndex = buildIndex;
  s.pendingPath.clear();
}

void SceneManager::LoadScene(const std::string& path) {
  auto& s = S();
  s.pending = true;
  s.pendingIndex = -1;
  s.pendingPath = path;
}

void SceneManager::ReloadActiveScene() {
  Scene* active = GetActiveScene();
  if (!active) return;
  if (active->buildIndex() >= 0)
    LoadScene(active->buildIndex());
  else if (!active->path().empty())
    LoadScene(active->path());
}

bool SceneManager::hasPendingLoad() { return S().pending; }

void SceneManager::ProcessPendingLoad() {
  auto& s = S();
  if (!s.pending) return;
  s.pending = false;
  std::string err =
      s.pendingPath.empty() ? LoadSceneNow(s.pendingIndex) : LoadSceneNow(s.pendingPath);
  if (!err.empty()) Debug::LogError(err);
}

std::string SceneManager::lastError() { return S().lastError; }

namespace {
std::string LoadInto(const std::string& path, int buildIndex) {
  auto& s = S();
  if (!s.loader) return s.lastError = "scene: no scene loader installed (cannot open " + path + ")";
  std::string name = path;
  if (auto slash = name.find_last_of('/'); slash != std::string::npos)
    name = name.substr(slash + 1);
  if (auto dot = name.rfind(".json"); dot != std::string::npos) name = name.substr(0, dot);
  // Replace the open scenes; the survivors' scene stays.
  auto old = std::move(s.open);
  s.open.clear();
  s.active = nullptr;
  old.clear();
  s.open.push_back(std::make_unique<Scene>(name, buildIndex, path));
  Scene* scene = s.open.back().get();
  s.active = scene;
  std::string err = s.loader(path, *scene);
  if (!err.empty()) return s.lastError = err;
  s.lastError.clear();
  s.loaded.Invoke(scene);
  return {};
}
}  // namespace

std::string SceneManager::LoadSceneNow(int buildIndex) {
  if (!S().buildLoaded) {
    std::string err = LoadBuildSettings();
    if (!err.empty()) return S().lastError = err;
  }
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings())
    return S().lastError =
               "scene: build index " + std::to_string(buildIndex) + " is not in the build list";
  return LoadInto(ScenePathByBuildIndex(buildIndex), buildIndex);
}

std::string SceneManager::LoadSceneNow(const std::string& path) {
  if (!S().buildLoaded) LoadBuildSettings();
  return LoadInto(path, BuildIndexByScenePath(path));
}

int SceneManager::sceneCountInBuildSettings() {
  if (!S().buildLoaded) LoadBuildSettings();
  return static_cast<int>(S().buildScenes.size());
}

std::string SceneManager::ScenePathByBuildIndex(int index) {
  auto& v = S().buildScenes;
  if (index < 0 || index >= static_cast<int>(v.size())) return {};
  return v[static_cast<size_t>(index)];
}

int SceneManager::BuildIndexByScenePath(const std::string& path) {
  auto& v = S().buildScenes;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] == path || AssetPaths::Resolve(v[i]) == path) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::LoadBuildSettings(const std::string& file) {
  auto& s = S();
  std::string path = file.empty() ? AssetPaths::Resolve("build.json") : file;
  std::ifstream in(path);
  if (!in) return "scene: cannot open build list " + path;
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
    return "scene: " + path + ": expected {\"scenes\": [paths...]}";
  std::vector<std::string> scenes;
  for (auto& e : j["scenes"]) {
    if (!e.is_string()) return "scene: " + path + ": every entry of \"scenes\" must be a path";
    scenes.push_back(e.get<std::string>());
  }
  s.buildScenes = std::move(scenes);
  s.buildLoaded = true;
  return {};
}

void SceneManager::SetBuildScenes(std::vector<std::string> paths) {
  S().buildScenes = std::move(paths);
  S().buildLoaded = true;
}

const std::vector<std::unique_ptr<Scene>>& SceneManager::openScenes() { return S().open; }

Scene* SceneManager::dontDestroyOnLoadScene() {
  auto& s = S();
  if (!s.survivors) s.survivors = std::make_unique<Scene>("DontDestroyOnLoad");
  return s.survivors.get();
}

std::vector<GameObject*> SceneManager::AllObjects() {
  std::vector<GameObject*> out;
  auto& s = S();
  for (auto& sc : s.open)
    for (GameObject* go : sc->allObjects()) out.push_back(go);
  if (s.survivors)
    for (GameObject* go : s.survivors->allObjects()) out.push_back(go);
  return out;
}

void SceneManager::CloseAll() {
  auto& s = S();
  auto open = std::move(s.open);
  s.open.clear();
  s.active = nullptr;
  open.clear();
  s.survivors.reset();
  s.pending = false;
}

Event<Scene*>& SceneManager::sceneLoaded() { return S().loaded; }

}  // namespace engine
