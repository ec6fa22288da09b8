/*
 * Registers the test components, loader and scene section, and gives each test its own temporary
 * asset folder and helpers to write files, find objects and load JSON text.
 */
#include "tests/engine/scene/TestComponents.h"

#include <unistd.h>

using namespace engine;

namespace scenetest {

// Returns the one static instance by reference, so the registered section and the tests read and
// change the same object.
Atmosphere& CurrentAtmosphere() {
  static Atmosphere a;
  return a;
}

void RegisterTestTypes() {
  ComponentRegistry::Register<Kitchen>("Kitchen");
  ComponentRegistry::Register<Probe>("Probe");
  ComponentRegistry::Register<Receiver>("Receiver");
  ComponentRegistry::Register<Lenient>("Lenient", {.allowUnknownKeys = true});
  ComponentRegistry::RegisterMethod<Receiver>("Hit", &Receiver::Hit);
  ComponentRegistry::RegisterMethod<Receiver>("Score", &Receiver::Score);
  ComponentRegistry::RegisterMethod<Receiver>("Label", &Receiver::Label);
  EnumNames::Register<Mode>({{"Off", Mode::Off}, {"Slow", Mode::Slow}, {"Fast", Mode::Fast}});
  AssetRegistry::RegisterLoader<TestAsset>(
      [](const std::string& path, FileError& error) -> std::shared_ptr<TestAsset> {
        std::ifstream in(path);
        auto a = std::make_shared<TestAsset>();
        // Only the first line counts. An empty file fails in getline and is refused as well.
        if (!std::getline(in, a->text) || a->text == "corrupt") {
          error.message = "not a test asset";
          return nullptr;
        }
        return a;
      });
  SceneFile::RegisterSection<Atmosphere>("atmosphere",
                                         std::function<Atmosphere&()>(CurrentAtmosphere));
  SceneFile::Install();
}

void SceneFixture::SetUp() {
  HeadlessWorld::SetUp();
  RegisterTestTypes();
  Probe::log.clear();
  Probe::awakePositions.clear();
  CurrentAtmosphere() = Atmosphere{};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Process id and test name keep test processes that run side by side out of each other's files.
  dir =
      std::filesystem::temp_directory_path() / ("glyphroll-scene-" + std::to_string(::getpid()) +
                                                "-" + info->test_suite_name() + "-" + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  oldRoot = AssetPaths::root();
  AssetPaths::SetRoot(dir.string());
  // Tests reuse paths such as prefabs/Ball.json with different content, so nothing cached from an
  // earlier test may remain.
  AssetRegistry::UnloadAll();
  Prefab::ClearCache();
}

void SceneFixture::TearDown() {
  HeadlessWorld::TearDown();
  AssetRegistry::UnloadAll();
  Prefab::ClearCache();
  AssetPaths::SetRoot(oldRoot);
  std::error_code ec;
  // The error_code form does not throw, so a folder that cannot be deleted does not fail the test.
  std::filesystem::remove_all(dir, ec);
}

void SceneFixture::WriteAsset(const std::string& relative, const std::string& text) {
  std::filesystem::path p = dir / relative;
  std::filesystem::create_directories(p.parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete on return.
  std::ofstream(p) << text;
}

GameObject* SceneFixture::Find(const std::string& name) const {
  for (GameObject* go : SceneManager::AllObjects())
    if (go->name == name) return go;
  return nullptr;
}

std::string SceneFixture::LoadText(const std::string& json, const std::string& label) {
  FileError err(label, {}, {});
  Json j = ParseJson(json, err);
  // Bad JSON arrives as a discarded value, with err already filled in.
  if (j.is_discarded()) return err.ToString();
  return SceneFile::LoadJson(j, *scene, label, &err) ? "" : err.ToString();
}

}  // namespace scenetest
