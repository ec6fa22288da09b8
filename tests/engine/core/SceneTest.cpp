/*
 * Checks when a scene load takes effect, what outlives it and how failures are reported. The
 * fixture's loader puts one Marker object into the scene it is given, so the object's name tells
 * which scene is open. LoadSceneNow acts within the call, while LoadScene and ReloadActiveScene
 * wait for the next Step.
 */
#include <map>

#include "tests/engine/HeadlessWorld.h"

using namespace engine;

namespace {
class Marker : public Behaviour {
 public:
  int value = 0;
};

// A loader that builds scenes in code, keyed by path.
class Scenes : public HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    SceneManager::SetBuildScenes({"scenes/A.json", "scenes/B.json"});
    SceneManager::SetLoader([this](const std::string& path, Scene& s, FileError& error) {
      // Counted before the path is examined, so failed loads count too.
      ++loads[path];
      if (path == "scenes/Broken.json") {
        error = FileError(path, "object 3 \"Ball\", field \"speed\"", "expected a number");
        return false;
      }
      GameObject::Create(path == "scenes/A.json" ? "in A" : "in B", &s)->AddComponent<Marker>();
      return true;
    });
  }
  std::map<std::string, int> loads;
};
}  // namespace

TEST_F(Scenes, LoadHappensAfterTheFrameAndReplacesOpenScenesButKeepsSurvivors) {
  ASSERT_TRUE(SceneManager::LoadSceneNow(0));
  GameObject* keeper = GameObject::Create("keeper");
  GameObject::DontDestroyOnLoad(keeper);
  Ref<GameObject> keep = keeper;
  // A Ref, because the load destroys this object and the test must still be able to ask whether it
  // lives.
  Ref<Marker> inA = FindObjectOfType<Marker>();
  ASSERT_TRUE(inA);
  SceneManager::LoadScene(1);
  EXPECT_TRUE(inA);  // not yet: the load waits for the end of the frame
  Step();
  EXPECT_FALSE(inA);
  EXPECT_TRUE(keep);
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
  EXPECT_EQ(FindObjectOfType<Marker>()->gameObject()->name, "in B");
  SceneManager::ReloadActiveScene();
  Step();
  // One load came from LoadScene(1) and one from the reload, so reloading runs the loader again.
  EXPECT_EQ(loads["scenes/B.json"], 2);
  EXPECT_TRUE(keep);
}

TEST_F(Scenes, FindSkipsInactiveObjectsUnlessAsked) {
  GameObject* go = Create();
  go->AddComponent<Marker>();
  go->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
  EXPECT_NE(FindObjectOfType<Marker>(true), nullptr);
}

TEST_F(Scenes, BadIndexAndBrokenFilesReportErrors) {
  FileError error;
  EXPECT_FALSE(SceneManager::LoadSceneNow(7, &error));
  EXPECT_NE(error.message.find("build index 7"), std::string::npos) << error.ToString();
  EXPECT_FALSE(SceneManager::LoadSceneNow("scenes/Broken.json", &error));
  EXPECT_EQ(error.file, "scenes/Broken.json");
  EXPECT_EQ(error.place, "object 3 \"Ball\", field \"speed\"");
  // The failure is kept here as well, although the caller passed its own error object.
  EXPECT_TRUE(SceneManager::lastError().failed());
}
