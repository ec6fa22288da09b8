#pragma once
// Fixture for the game spine: a headless runtime, a temporary data directory, and a build list of
// eleven scenes whose loader builds them in code, so the manager's scene loads can be watched.
// Build index 0 is a bootstrap made like the real one (manager, loading screen, palette applier
// with five palettes and six materials); the level scenes hold a main camera.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/Analytics.h"
#include "engine/services/LogFile.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/spine/DataSerializer.h"
#include "game/spine/DynamicPallete.h"
#include "game/spine/EventManager.h"
#include "game/spine/GameManager.h"
#include "game/spine/Preloader.h"
#include "tests/engine/HeadlessWorld.h"
#include "tests/engine/services/TempDataDir.h"

namespace spine_test {

// Counts one bus event while alive.
struct EventCounter {
  explicit EventCounter(GameEventType type) : type(type) {
    EventManager::Instance().StartListening(type, this, &EventCounter::On);
  }
  ~EventCounter() { EventManager::Instance().StopListening(type, this, &EventCounter::On); }
  EventCounter(const EventCounter&) = delete;
  EventCounter& operator=(const EventCounter&) = delete;
  void On() { ++count; }
  GameEventType type;
  int count = 0;
};

// The objects of one bootstrap scene built in code.
struct Bootstrap {
  GameManager* manager = nullptr;
  Preloader* preloader = nullptr;
  DynamicPallete* pallete = nullptr;
  engine::GameObject* panel = nullptr;
  engine::Image* image = nullptr;
};

class SpineWorld : public HeadlessWorld {
 protected:
  static constexpr int kPalettes = 5;

  void SetUp() override {
    HeadlessWorld::SetUp();
    engine::LogFile::Install();
    engine::Analytics::Shutdown();
    engine::Tween::KillAll();
    engine::RenderSettings::Reset();
    std::vector<std::string> build = {"scenes/Bootstrap.json"};
    for (int i = 1; i <= 10; ++i) build.push_back("scenes/Level" + std::to_string(i) + ".json");
    engine::SceneManager::SetBuildScenes(build);
    engine::SceneManager::SetLoader(
        [this](const std::string&, engine::Scene& s, engine::FileError& error) {
          error.message = BuildScene(s);
          return !error.failed();
        });
    for (int i = 0; i < kPalettes; ++i) {
      auto p = std::make_shared<ColorPallete>();
      p->name = "Palette " + std::to_string(i);
      float v = static_cast<float>(i + 1) / 10.0f;  // every colour of every palette differs
      engine::Color* fields[] = {&p->PlayerColor,        &p->PlayerEmission,
                                 &p->BallColor,          &p->BallEmission,
                                 &p->projectileColor,    &p->projectileEmission,
                                 &p->BallHighlightColor, &p->BallHighlightEmissionColor,
                                 &p->StandColor,         &p->StandEmission,
                                 &p->GroundColor,        &p->GroundColorEmission,
                                 &p->TrackColor,         &p->TrackColorEmission,
                                 &p->BackgroundColor,    &p->FogColor};
      for (int k = 0; k < 16; ++k)
        *fields[k] = engine::Color(v, static_cast<float>(k) / 16.0f, 1.0f - v, 1.0f);
      palettes.push_back(p);
    }
    for (int i = 0; i < 6; ++i) materials.push_back(std::make_shared<engine::Material>());
  }
  void TearDown() override {
    HeadlessWorld::TearDown();  // closes every scene: the manager saves here, while the dir exists
    engine::Tween::KillAll();
    engine::SceneManager::SetLoader(nullptr);
    engine::Analytics::Shutdown();
  }

  // The loader: build index 0 is a bootstrap, the others a camera.
  std::string BuildScene(engine::Scene& s) {
    loads.push_back(s.buildIndex());
    if (s.buildIndex() == 0) {
      lastBootstrap = MakeBootstrap(&s);
    } else {
      GameObject* cam = GameObject::Create("Main Camera", &s);
      cam->tag = "MainCamera";
      cam->AddComponent<engine::Camera>();
    }
    return {};
  }

  // A bootstrap in `s`, woken like a loaded scene: references set before Awake.
  Bootstrap MakeBootstrap(engine::Scene* s) {
    Bootstrap b;
    engine::LifecycleBatch batch;
    GameObject* screen = GameObject::Create("LoadingScreen", s);
    screen->AddComponent<engine::RectTransform>();
    screen->AddComponent<engine::Canvas>();
    b.preloader = screen->AddComponent<Preloader>();
    b.panel = GameObject::Create("Panel", s);
    b.panel->transform()->SetParent(screen->transform());
    b.panel->AddComponent<engine::RectTransform>()->Stretch();
    b.image = b.panel->AddComponent<engine::Image>();
    b.preloader->loadingScreenPanel = b.panel;
    b.preloader->loadingImagePanel = b.image;

    GameObject* gm = GameObject::Create("GameManager", s);
    b.manager = gm->AddComponent<GameManager>();
    GameObject* pal = GameObject::Create("Palettes", s);
    pal->transform()->SetParent(gm->transform());
    b.pallete = pal->AddComponent<DynamicPallete>();
    b.pallete->playerMat = materials[0].get();
    b.pallete->standMat = materials[1].get();
    b.pallete->ballMat = materials[2].get();
    b.pallete->groundMat = materials[3].get();
    b.pallete->trackMat = materials[4].get();
    b.pallete->projectileMat = materials[5].get();
    for (auto& p : palettes) b.pallete->palletes.push_back(p.get());
    b.manager->loadingScreen = b.preloader;
    b.manager->dynamicPallete = b.pallete;
    b.manager->glyphColors.assign(18, engine::Color::white());
    return b;
  }

  // Opens the bootstrap as the first scene and runs the manager's start (one frame).
  Bootstrap Boot() {
    engine::FileError err;
    EXPECT_TRUE(engine::SceneManager::LoadSceneNow(0, &err)) << err.ToString();
    Bootstrap b = lastBootstrap;
    Step();
    return b;
  }

  int activeBuildIndex() const {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->buildIndex() : -100;
  }
  std::string saveFile() const { return DataSerializer::Instance().FilePath("data"); }
  void PlantSave(const PlayerData& record) {
    ASSERT_TRUE(DataSerializer::Instance().Save(record, "data"));
  }
  std::optional<PlayerData> StoredRecord() { return DataSerializer::Instance().Load("data"); }
  std::string analytics() const { return glyphroll_test::ReadText(engine::Analytics::filePath()); }

  glyphroll_test::TempDataDir data;
  std::vector<std::shared_ptr<ColorPallete>> palettes;
  std::vector<std::shared_ptr<engine::Material>> materials;
  std::vector<int> loads;  // build indexes in load order
  Bootstrap lastBootstrap;
};

}  // namespace spine_test
