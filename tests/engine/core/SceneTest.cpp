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
    SceneManager::SetLoader([this](const std::string& path, Scene& s) -> std::string {
      ++loads[path];
      if (path == "scenes/Broken.json")
        return "scene: scenes/Broken.json: object 3 (Ball), field \"speed\": expected a number";
      GameObject::Create(path == "scenes/A.json" ? "in A" : "in B", &s)->AddComponent<Marker>();
      return {};
    });
  }
  std::map<std::string, int> loads;
};
}  // namespace

TEST_F(Scenes, LoadHappensAfterTheFrameAndReplacesOpenScenesButKeepsSurvivors) {
  ASSERT_EQ(SceneManager::LoadSceneNow(0), "");
  GameObject* keeper = GameObject::Create("keeper");
  GameObject::DontDestroyOnLoad(keeper);
  Ref<GameObject> keep = keeper;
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
  EXPECT_NE(SceneManager::LoadSceneNow(7).find("build index 7"), std::string::npos);
  EXPECT_NE(SceneManager::LoadSceneNow("scenes/Broken.json").find("field \"speed\""),
            std::string::npos);
}
