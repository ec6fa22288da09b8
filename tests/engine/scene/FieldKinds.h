#pragma once
// A component with one field of every persisted kind, and the records and assets it holds: the
// scene-file tests and the scene file fuzzer read and write it. Free of the test framework.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Prefab.h"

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

}  // namespace scenetest
