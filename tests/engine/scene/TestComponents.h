#pragma once
// Components and records used by the scene-file tests: a lifecycle probe and an event receiver
// (besides the field kinds of FieldKinds.h); a fixture with a throw-away assets folder.
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/AssetRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/scene/FieldKinds.h"
#include "tests/engine/HeadlessWorld.h"

namespace scenetest {

// Logs Awake/OnEnable and what its reference reads at Awake.
class Probe : public engine::Behaviour {
 public:
  engine::Ref<Probe> peer;
  float speed = 0;
  static inline std::vector<std::string> log;
  static inline std::vector<engine::Vector3> awakePositions;  // world position at Awake
  void Awake() override {
    awakePositions.push_back(transform()->position());
    log.push_back("Awake " + gameObject()->name +
                  (peer ? " peer=" + peer->gameObject()->name : ""));
  }
  void OnEnable() override { log.push_back("OnEnable " + gameObject()->name); }
  template <class A> void Reflect(A& ar) {
    ar("peer", peer);
    ar("speed", speed);
  }
};

class Receiver : public engine::Behaviour {
 public:
  int hits = 0;
  int lastScore = -1;
  void Hit() { ++hits; }
  void Score(int points) { lastScore = points; }
  std::string lastLabel;
  void Label(const std::string& text) { lastLabel = text; }
};

// Tolerates keys it does not know (e.g. fields of an older version).
class Lenient : public engine::Behaviour {
 public:
  int kept = 0;
  template <class A> void Reflect(A& ar) { ar("kept", kept); }
};

// A scene section record.
struct Atmosphere {
  engine::Color fog{0.5f, 0.5f, 0.5f, 1};
  float density = 0.1f;
  engine::Ref<engine::Transform> sun;
  template <class A> void Reflect(A& ar) {
    ar("fog", fog);
    ar("density", density);
    ar("sun", sun);
  }
};
Atmosphere& CurrentAtmosphere();

// Registers the types above (idempotent).
void RegisterTestTypes();

class SceneFixture : public HeadlessWorld {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes `text` to `relative` under the temporary assets folder.
  void WriteAsset(const std::string& relative, const std::string& text);
  engine::GameObject* Find(const std::string& name) const;
  template <class T> T* FindComponent(const std::string& name) const {
    engine::GameObject* go = Find(name);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // Loads `json` as a scene file into the test scene.
  std::string LoadText(const std::string& json, const std::string& label = "scenes/Test.json");

  std::filesystem::path dir;
  std::string oldRoot;
};

}  // namespace scenetest
