#pragma once
// Components and records used by the scene-file tests: one field of every persisted kind, a
// lifecycle probe and an event receiver; a fixture with a throw-away assets folder.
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
#include "tests/engine/HeadlessWorld.h"

namespace scenetest {

enum class Mode { Off = 0, Slow = 1, Fast = 2 };
enum class Level : int { Low = 0, High = 7 };  // no names registered: written as integers

// A nested record with both persistence hooks. `point` must already be resolved when
// OnAfterDeserialize runs.
struct Inner {
  int a = 1;
  std::vector<float> values;
  engine::Ref<engine::Transform> point;
  int hookPointSeen = -1;  // 1: point resolved when the hook ran, 0: not
  int beforeCalls = 0;
  std::vector<int> mirror;  // filled by OnBeforeSerialize from `a`, like a map flattened for saving
  void OnBeforeSerialize() {
    ++beforeCalls;
    mirror = {a, a * 2};
  }
  void OnAfterDeserialize() { hookPointSeen = point ? 1 : 0; }
  template <class A> void Reflect(A& ar) {
    ar("a", a);
    ar("values", values);
    ar("point", point);
    ar("mirror", mirror);
  }
};

class TestAsset : public engine::Object {
 public:
  std::string text;
};

class Kitchen : public engine::Behaviour {
 public:
  bool b = false;
  int i = 0;
  long long big = 0;
  unsigned u = 0;
  float f = 0;
  float notANumber = 0;
  double d = 0;
  std::string s;
  Mode mode = Mode::Off;
  Level level = Level::Low;
  engine::Vector2 v2;
  engine::Vector3 v3;
  engine::Vector4 v4;
  engine::Quaternion q;
  engine::Color c;
  engine::Rect r;
  std::vector<int> ints;
  std::vector<bool> flags;
  std::array<int, 2> pair{0, 0};
  std::optional<int> maybe;
  std::vector<std::vector<engine::Vector3>> nested;
  Inner inner;
  std::vector<Inner> inners;
  std::shared_ptr<Inner> shared;
  engine::Ref<engine::GameObject> go;
  engine::Ref<engine::Transform> tr;
  engine::Ref<Kitchen> other;
  engine::Ref<engine::Component> anyComponent;
  std::shared_ptr<TestAsset> asset;
  engine::Ref<TestAsset> assetRef;
  engine::Prefab prefab;
  engine::Event<> clicked;
  engine::Event<int> scored;
  engine::Event<std::string> labelled;

  template <class A> void Reflect(A& ar) {
    ar("b", b);
    ar("i", i);
    ar("big", big);
    ar("u", u);
    ar("f", f);
    ar("notANumber", notANumber);
    ar("d", d);
    ar("s", s);
    ar("mode", mode);
    ar("level", level);
    ar("v2", v2);
    ar("v3", v3);
    ar("v4", v4);
    ar("q", q);
    ar("c", c);
    ar("r", r);
    ar("ints", ints);
    ar("flags", flags);
    ar("pair", pair);
    ar("maybe", maybe);
    ar("nested", nested);
    ar("inner", inner);
    ar("inners", inners);
    ar("shared", shared);
    ar("go", go);
    ar("tr", tr);
    ar("other", other);
    ar("anyComponent", anyComponent);
    ar("asset", asset);
    ar("assetRef", assetRef);
    ar("prefab", prefab);
    ar("clicked", clicked);
    ar("scored", scored);
    ar("labelled", labelled);
  }
};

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
