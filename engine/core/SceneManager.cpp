/*
 * Keeps the open scenes, the scene that outlives loads and the build list in one shared state.
 * LoadScene records a request, which ProcessPendingLoad later carries out through LoadSceneNow.
 * That pairs path and build index using the build list, then LoadInto closes the open scenes,
 * makes a new active one, has the installed loader fill it and raises the loaded event.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/AssetPaths.h"
#include "engine/core/JsonText.h"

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
  FileError lastError;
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
    // The list is moved out first, so code run by the dying objects sees no open or active scene
    // instead of a half-destroyed list.
    auto old = std::move(s.open);
    s.open.clear();
    s.active = nullptr;
    old.clear();  // destroys the objects of the replaced scenes
  }
  s.open.push_back(std::make_unique<Scene>(name));
  // An additive scene leaves the current active scene in place and becomes active only when there
  // is none.
  if (!s.active) s.active = s.open.back().get();
  return s.open.back().get();
}

void SceneManager::LoadScene(int buildIndex) {
  auto& s = S();
  s.pending = true;
  s.pendingIndex = buildIndex;
  // The path decides which kind of load runs, so it must be empty here. The last request wins: a
  // path followed by index 2 in the same frame loads just index 2.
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
  // A scene made by CreateScene has index -1 and no path, so nothing is requested for it.
  if (active->buildIndex() >= 0)
    LoadScene(active->buildIndex());
  else if (!active->path().empty())
    LoadScene(active->path());
}

bool SceneManager::hasPendingLoad() { return S().pending; }

void SceneManager::ProcessPendingLoad() {
  auto& s = S();
  if (!s.pending) return;
  // Cleared before loading, so a LoadScene called while this load runs stays pending for the next
  // call.
  s.pending = false;
  // A failed load is logged by the loader (no error pointer given).
  s.pendingPath.empty() ? LoadSceneNow(s.pendingIndex) : LoadSceneNow(s.pendingPath);
}

const FileError& SceneManager::lastError() { return S().lastError; }

namespace {
bool Failed(FileError* error, FileError e) {
  S().lastError = e;
  return ReportFileError(error, std::move(e), "scene");
}

bool LoadInto(const std::string& path, int buildIndex, FileError* error) {
  auto& s = S();
  // Checked before anything is closed, so the open scenes survive this failure.
  if (!s.loader) return Failed(error, FileError(path, {}, "no scene loader is installed"));
  std::string name = path;
  if (auto slash = name.find_last_of('/'); slash != std::string::npos)
    name = name.substr(slash + 1);
  // "levels/Intro.json" has become "Intro.json" by now and ends as "Intro".
  if (auto dot = name.rfind(".json"); dot != std::string::npos) name = name.substr(0, dot);
  // Replace the open scenes; the survivors' scene stays.
  auto old = std::move(s.open);
  s.open.clear();
  s.active = nullptr;
  old.clear();
  s.open.push_back(std::make_unique<Scene>(name, buildIndex, path));
  Scene* scene = s.open.back().get();
  s.active = scene;
  FileError err;
  // On failure the old scenes are already gone; the new one stays open and active with whatever
  // the loader put in it, and the loaded event is not raised.
  if (!s.loader(path, *scene, err)) return Failed(error, std::move(err));
  s.lastError = {};
  s.loaded.Invoke(scene);
  return true;
}
}  // namespace

bool SceneManager::LoadSceneNow(int buildIndex, FileError* error) {
  if (!S().buildLoaded) {
    FileError err;
    if (!LoadBuildSettings({}, &err)) return Failed(error, std::move(err));
  }
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings())
    return Failed(error, FileError("build list", {},
                                   "build index " + std::to_string(buildIndex) + " is not in it"));
  return LoadInto(ScenePathByBuildIndex(buildIndex), buildIndex, error);
}

bool SceneManager::LoadSceneNow(const std::string& path, FileError* error) {
  // The result is ignored on purpose of order: without a list the index is -1 and the path still
  // loads.
  if (!S().buildLoaded) LoadBuildSettings();
  return LoadInto(path, BuildIndexByScenePath(path), error);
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
  // Accepts the path as listed or as resolved; for duplicates the lowest index is returned.
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] == path || AssetPaths::Resolve(v[i]) == path) return static_cast<int>(i);
  return -1;
}

bool SceneManager::LoadBuildSettings(const std::string& file, FileError* error) {
  auto& s = S();
  std::string path = file.empty() ? AssetPaths::Resolve("build.json") : file;
  // Carries the path from the start, because ParseJsonText fills in place and message but not the
  // file.
  FileError err(path, {}, {});
  std::string text;
  if (!ReadTextFile(path, text, err)) return ReportFileError(error, std::move(err), "scene");
  nlohmann::json j = ParseJsonText<nlohmann::json>(text, err);
  if (j.is_discarded()) return ReportFileError(error, std::move(err), "scene");
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
    return ReportFileError(error, FileError(path, {}, "expected {\"scenes\": [paths...]}"),
                           "scene");
  std::vector<std::string> scenes;
  for (size_t i = 0; i < j["scenes"].size(); ++i) {
    const auto& e = j["scenes"][i];
    if (!e.is_string())
      return ReportFileError(
          error,
          FileError(path, "field \"scenes[" + std::to_string(i) + "]\"", "expected a scene path"),
          "scene");
    scenes.push_back(e.get<std::string>());
  }
  // Replaced only after every entry has passed, so a bad file leaves the earlier list untouched.
  s.buildScenes = std::move(scenes);
  s.buildLoaded = true;
  return true;
}

void SceneManager::SetBuildScenes(std::vector<std::string> paths) {
  S().buildScenes = std::move(paths);
  S().buildLoaded = true;
}

const std::vector<std::unique_ptr<Scene>>& SceneManager::openScenes() { return S().open; }

Scene* SceneManager::dontDestroyOnLoadScene() {
  auto& s = S();
  // Created on first use and kept outside the open list, which is why loads do not close it.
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
  // Also drops a load requested by objects while they were being closed. The loader, build list
  // and loaded listeners are kept.
  s.pending = false;
}

Event<Scene*>& SceneManager::sceneLoaded() { return S().loaded; }

}  // namespace engine
