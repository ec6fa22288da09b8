/*
 * Loads scene files and checks what arrives in the objects, then saves scenes and checks that the
 * result reads back the same. The large kitchen scene is the common sample: ExpectKitchenScene
 * compares a loaded scene with its text and is used both for the handwritten form and for the
 * saved one. Smaller tests cover wake order, child order, sections outside the object list, wired
 * events, loading through SceneManager and the field list. LoadText returns an empty string on
 * success, so comparing with "" prints the error when a load fails.
 */
#include <cmath>

#include "tests/engine/scene/TestComponents.h"

using namespace engine;
using namespace scenetest;

namespace {

// One object with every field kind, written the way a designer would (hex colours, enum names,
// Euler angles, forward references).
const char* kKitchenScene = R"({
  "name": "Kitchen scene",
  "atmosphere": {"fog": "#336699", "density": 0.25, "sun": {"ref": 3}},
  "objects": [
    {"id": 1, "name": "Main", "layer": 5, "tag": "Player",
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "components": [{"type": "Kitchen",
       "b": true, "i": -42, "big": 9000000000, "u": 7, "f": 0.1, "notANumber": "NaN", "d": 0.1,
       "s": "h\u00e9llo \"quoted\"", "mode": "Fast", "level": 7,
       "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "q": [0, 0, 90], "c": "#FF800040",
       "r": [1, 2, 3, 4], "ints": [1, 2, 3], "flags": [true, false, true], "pair": [5, 6], "maybe": 9,
       "nested": [[[1, 0, 0]], [], [[0, 1, 0], [0, 0, 1]]],
       "inner": {"a": 5, "values": [0.5], "point": {"ref": 3}},
       "inners": [{"a": 1}, {"a": 2, "point": {"ref": 2}}],
       "shared": {"a": 3},
       "go": {"ref": 3}, "tr": {"ref": 2}, "other": {"ref": 2, "component": "Kitchen", "index": 1},
       "anyComponent": {"ref": 3, "component": "Receiver"},
       "asset": {"asset": "things/a.txt"}, "assetRef": {"asset": "things/a.txt"},
       "prefab": {"prefab": "prefabs/Ball.json"},
       "clicked": [{"target": {"ref": 3, "component": "Receiver"}, "method": "Hit"}],
       "scored": [{"target": {"ref": 3, "component": "Receiver"}, "method": "Score"},
                  {"target": {"ref": 3, "component": "Receiver"}, "method": "Hit"}],
       "labelled": [{"target": {"ref": 3, "component": "Receiver"}, "method": "Label"}]}]},
    {"id": 2, "name": "Child", "parent": 1, "active": false,
     "components": [{"type": "Kitchen", "enabled": false}, {"type": "Kitchen", "i": 2}]},
    {"id": 3, "name": "Target", "components": [{"type": "Receiver"}]}
  ]})";

// The kitchen scene refers to this file by path, and the name read back through its prefab field
// is the "Ball" given here.
const char* kBallPrefab =
    R"({"name": "Ball", "objects": [{"id": 1, "name": "Ball", "components": [{"type": "Probe"}]}]})";

// Writes the two files that the kitchen scene names. They have to exist before the load, since an
// absent asset or template makes the whole scene fail.
class SceneFiles : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    WriteAsset("things/a.txt", "alpha\n");
    WriteAsset("prefabs/Ball.json", kBallPrefab);
  }

  // Everything kKitchenScene says, as read back from whichever file the scene came from.
  void ExpectKitchenScene() {
    // The events invoked further down change the receiver's counters, so this check works once per
    // loaded scene. A failed ASSERT leaves only this helper; the calling test goes on.
    GameObject* main = Find("Main");
    GameObject* child = Find("Child");
    GameObject* target = Find("Target");
    ASSERT_TRUE(main && child && target);
    EXPECT_EQ(main->layer, 5);
    EXPECT_EQ(main->tag, "Player");
    EXPECT_TRUE(main->transform()->localPosition().ExactlyEquals({1, 2, 3}));
    // Turning Euler angles into a quaternion rounds, so the rotation is compared by the angle
    // between the two and not by exact components.
    EXPECT_LT(Quaternion::Angle(main->transform()->localRotation(), Quaternion::Euler(0, 90, 0)),
              1e-3f);
    EXPECT_TRUE(main->transform()->localScale().ExactlyEquals({2, 2, 2}));
    EXPECT_EQ(child->transform()->parent(), main->transform());
    EXPECT_FALSE(child->activeSelf());

    auto* k = main->GetComponent<Kitchen>();
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->b);
    EXPECT_EQ(k->i, -42);
    // Nine billion is beyond the 32-bit limit of 2147483647, so this fails if the value passes
    // through an int on the way.
    EXPECT_EQ(k->big, 9000000000LL);
    EXPECT_EQ(k->u, 7u);
    EXPECT_EQ(k->f, 0.1f);  // exactly: floats are written as their shortest decimal
    // JSON has no number for NaN, so the file holds the string "NaN". NaN is not equal to itself,
    // which is why isnan is used.
    EXPECT_TRUE(std::isnan(k->notANumber));
    EXPECT_EQ(k->d, 0.1);
    EXPECT_EQ(k->s, "h\xc3\xa9llo \"quoted\"");
    EXPECT_EQ(k->mode, Mode::Fast);
    // RegisterTestTypes registers names for Mode but not for Level, so the file gives the plain
    // number 7 here.
    EXPECT_EQ(k->level, Level::High);
    EXPECT_TRUE(k->v2.ExactlyEquals({1, 2}));
    EXPECT_TRUE(k->v3.ExactlyEquals({1, 2, 3}));
    EXPECT_EQ(k->v4.w, 4.0f);
    EXPECT_LT(Quaternion::Angle(k->q, Quaternion::Euler(0, 0, 90)), 1e-3f);
    // The hex digits are read in pairs as red, green, blue and alpha: FF is 255 and gives 1, 80 is
    // 128, 00 is 0 and 40 is 64, each divided by 255.
    EXPECT_EQ(k->c, Color(1, 128 / 255.0f, 0, 64 / 255.0f));
    EXPECT_EQ(k->r, Rect(1, 2, 3, 4));
    EXPECT_EQ(k->ints, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(k->flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(k->pair, (std::array<int, 2>{5, 6}));
    EXPECT_EQ(k->maybe, 9);
    ASSERT_EQ(k->nested.size(), 3u);
    ASSERT_EQ(k->nested[2].size(), 2u);
    EXPECT_TRUE(k->nested[2][1].ExactlyEquals({0, 0, 1}));
    EXPECT_EQ(k->inner.a, 5);
    EXPECT_EQ(k->inner.values, std::vector<float>{0.5f});
    EXPECT_EQ(k->inner.point.get(), target->transform());
    EXPECT_EQ(k->inner.hookPointSeen, 1)
        << "OnAfterDeserialize ran before the forward reference was resolved";
    ASSERT_EQ(k->inners.size(), 2u);
    // This record has no point, so its hook saw none. It is the counterpart to the 1 expected
    // above.
    EXPECT_EQ(k->inners[0].hookPointSeen, 0);
    EXPECT_EQ(k->inners[1].point.get(), child->transform());
    ASSERT_TRUE(k->shared);
    EXPECT_EQ(k->shared->a, 3);
    EXPECT_EQ(k->go.get(), target);
    EXPECT_EQ(k->tr.get(), child->transform());
    auto childKitchens = child->GetComponents<Kitchen>();
    ASSERT_EQ(childKitchens.size(), 2u);
    EXPECT_FALSE(childKitchens[0]->enabled());
    // The index counts components of the named type on that object, from 0, so index 1 is the
    // second Kitchen on Child.
    EXPECT_EQ(k->other.get(), childKitchens[1]);
    EXPECT_EQ(k->anyComponent.get(), target->GetComponent<Receiver>());
    ASSERT_TRUE(k->asset);
    EXPECT_EQ(k->asset->text, "alpha");
    // Both fields name the same path and must share one loaded asset, not hold two equal ones.
    EXPECT_EQ(k->assetRef.get(), k->asset.get());
    EXPECT_EQ(k->prefab.path(), "prefabs/Ball.json");
    EXPECT_EQ(k->prefab.name(), "Ball");

    auto* receiver = target->GetComponent<Receiver>();
    k->scored.Invoke(5);  // Score(int) and the parameterless Hit
    EXPECT_EQ(receiver->lastScore, 5);
    EXPECT_EQ(receiver->hits, 1);
    // The Hit wired to scored has already counted once, so this call takes the total from 1 to 2.
    k->clicked.Invoke();
    EXPECT_EQ(receiver->hits, 2);
    k->labelled.Invoke("won");  // Label takes const std::string&
    EXPECT_EQ(receiver->lastLabel, "won");

    // The file gives only six hex digits, and alpha is then 1.
    EXPECT_EQ(CurrentAtmosphere().fog, Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1));
    EXPECT_EQ(CurrentAtmosphere().density, 0.25f);
    // The section stands before the object list in the file, yet its reference to object 3 is
    // resolved.
    EXPECT_EQ(CurrentAtmosphere().sun.get(), target->transform());
  }
};

}  // namespace

TEST_F(SceneFiles, HandWrittenFileFillsEveryFieldKind) {
  ASSERT_EQ(LoadText(kKitchenScene), "");
  ExpectKitchenScene();
}

// Goes from text to scene to JSON to a second scene to JSON again, checking the content in the
// middle and the exact text at the end.
TEST_F(SceneFiles, SavedSceneLoadsBackTheSameAndSavesTheSame) {
  ASSERT_EQ(LoadText(kKitchenScene), "");
  Json saved = SceneFile::ToJson(*scene);
  // OnBeforeSerialize ran before the fields were written.
  EXPECT_EQ(saved["objects"][0]["components"][0]["inner"]["mirror"], Json::parse("[5, 10]"));
  EXPECT_EQ(saved["objects"][0]["id"], 1) << "ids of loaded objects are kept";

  // Starts from a new scene, so the checks after the second load do not find objects of the first.
  scene = SceneManager::CreateScene("Test");
  // The atmosphere lives outside the scene. Without this reset it would still hold the values of
  // the first load, and the check could pass without the section being read.
  CurrentAtmosphere() = Atmosphere{};
  // Writing the JSON out as text and parsing it again brings number formatting into the test,
  // which handing over the value directly would skip.
  ASSERT_TRUE(SceneFile::LoadJson(Json::parse(DumpJson(saved)), *scene, "saved"));
  ExpectKitchenScene();
  // Floats and rotations are written so that they read back bit for bit: the second save is the
  // same text.
  EXPECT_EQ(DumpJson(SceneFile::ToJson(*scene)), DumpJson(saved));
}

TEST_F(SceneFiles, FloatsAndRotationsReadBackBitForBit) {
  GameObject* go = Create("Exact");
  auto* k = go->AddComponent<Kitchen>();
  k->f = 1.0f / 3.0f;
  k->d = 1.0 / 3.0;
  // These are a very small value, one close to the largest float, and an infinity, for which JSON
  // has no number.
  k->v3 = {1e-7f, 3.4e38f, -INFINITY};
  k->q = Quaternion::AngleAxis(37.3f, Vector3(1, 2, 3).normalized());
  go->transform()->SetLocalRotation(Quaternion::Euler(10.5f, -33.25f, 170));
  // Read back from the transform, so the later comparison is with the value it really held,
  // whatever the setter made of it.
  Quaternion local = go->transform()->localRotation();
  Json saved = Json::parse(DumpJson(SceneFile::ToJson(*scene)));
  scene = SceneManager::CreateScene("Test");
  ASSERT_TRUE(SceneFile::LoadJson(saved, *scene, "exact"));
  auto* back = FindComponent<Kitchen>("Exact");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->f, 1.0f / 3.0f);
  EXPECT_EQ(back->d, 1.0 / 3.0);
  EXPECT_TRUE(back->v3.ExactlyEquals({1e-7f, 3.4e38f, -INFINITY}));
  auto same = [](Quaternion a, Quaternion b) {  // q and -q are one rotation
    // If the signs of w differ, s is -1 and all of b is flipped. With a.w = 0.5 and b.w = -0.5, b
    // becomes 0.5 and the other parts must match exactly as well.
    float s = (a.w < 0) == (b.w < 0) ? 1.0f : -1.0f;
    return a.x == s * b.x && a.y == s * b.y && a.z == s * b.z && a.w == s * b.w;
  };
  EXPECT_TRUE(same(back->q, Quaternion::AngleAxis(37.3f, Vector3(1, 2, 3).normalized())))
      << DumpJson(saved);
  EXPECT_TRUE(same(back->transform()->localRotation(), local)) << DumpJson(saved);
}

// A and B refer to each other, so whichever wakes first has a peer that is not awake yet but must
// already be reachable.
TEST_F(SceneFiles, AwakeRunsInFileOrderAfterEveryReferenceIsResolved) {
  ASSERT_EQ(LoadText(R"({"objects": [
    {"id": 1, "name": "A", "components": [{"type": "Probe", "peer": {"ref": 2}}]},
    {"id": 2, "name": "B", "components": [{"type": "Probe", "peer": {"ref": 1}}]},
    {"id": 3, "name": "Sleeper", "active": false, "components": [{"type": "Probe"}]},
    {"id": 4, "name": "Off", "components": [{"type": "Probe", "enabled": false}]}]})"),
            "");
  // Sleeper is absent because its object is inactive. Off has only its component disabled, so it
  // gets Awake but no OnEnable.
  EXPECT_EQ(Probe::log, (std::vector<std::string>{"Awake A peer=B", "OnEnable A", "Awake B peer=A",
                                                  "OnEnable B", "Awake Off"}));
  Probe::log.clear();
  Find("Sleeper")->SetActive(true);
  EXPECT_EQ(Probe::log, (std::vector<std::string>{"Awake Sleeper", "OnEnable Sleeper"}));
}

// Second comes before its own parent in the file, so parents must be looked up after all objects
// are known. The ids run against the file order, which shows that children are not sorted by id.
TEST_F(SceneFiles, ChildrenFollowFileOrderAndSavingWritesParentsFirst) {
  ASSERT_EQ(LoadText(R"({"objects": [
    {"id": 7, "name": "Second", "parent": 10},
    {"id": 10, "name": "Root"},
    {"id": 20, "name": "Other"},
    {"id": 6, "name": "Third", "parent": 10},
    {"id": 5, "name": "First", "parent": 10}]})"),
            "");
  Transform* root = Find("Root")->transform();
  ASSERT_EQ(root->childCount(), 3);
  EXPECT_EQ(root->GetChild(0)->gameObject()->name, "Second");
  EXPECT_EQ(root->GetChild(2)->gameObject()->name, "First");
  Json saved = SceneFile::ToJson(*scene);
  std::vector<int> ids;
  for (auto& o : saved["objects"]) ids.push_back(o["id"].get<int>());
  // Roots in scene order, each followed by its children; ids as in the file.
  EXPECT_EQ(ids, (std::vector<int>{10, 7, 6, 5, 20})) << DumpJson(saved);
}

TEST_F(SceneFiles, SceneManagerLoadsSceneFilesByBuildIndex) {
  WriteAsset(
      "scenes/Level.json",
      R"({"objects": [{"id": 1, "name": "Solo", "components": [{"type": "Probe", "speed": 2}]}]})");
  SceneManager::SetBuildScenes({"scenes/Level.json"});
  ASSERT_TRUE(SceneManager::LoadSceneNow(0));
  // Asked from SceneManager because the fixture's scene still points at the scene from before this
  // load.
  Scene* active = SceneManager::GetActiveScene();
  EXPECT_EQ(active->buildIndex(), 0);
  ASSERT_EQ(active->GetRootGameObjects().size(), 1u);
  EXPECT_EQ(active->GetRootGameObjects()[0]->GetComponent<Probe>()->speed, 2.0f);

  // Saved to a file and opened again by path.
  ASSERT_EQ(SceneFile::Save(*active, "scenes/Saved.json"), "");
  ASSERT_TRUE(SceneManager::LoadSceneNow("scenes/Saved.json"));
  EXPECT_EQ(FindComponent<Probe>("Solo")->speed, 2.0f);
}

TEST_F(SceneFiles, SectionsAreAppliedAndResetWhenAbsent) {
  ASSERT_EQ(LoadText(R"({"atmosphere": {"density": 0.75}, "objects": []})"), "");
  EXPECT_EQ(CurrentAtmosphere().density, 0.75f);
  // 0.75 is exact in binary, so the float in the struct and the double in the JSON compare equal.
  EXPECT_EQ(SceneFile::ToJson(*scene)["atmosphere"]["density"], 0.75);
  ASSERT_EQ(LoadText(R"({"objects": []})"), "");
  // A file without the section must not inherit the density of the scene loaded before it, so it
  // goes back to the default.
  EXPECT_EQ(CurrentAtmosphere().density, Atmosphere{}.density);
}

TEST_F(SceneFiles, LenientComponentIgnoresUnknownKeys) {
  ASSERT_EQ(
      LoadText(
          R"({"objects": [{"id": 1, "name": "L", "components": [{"type": "Lenient", "kept": 3, "gone": 1}]}]})"),
      "");
  // Lenient is registered with allowUnknownKeys, so "gone" is passed over while "kept" is still
  // read. For the other components an unknown key fails the load.
  EXPECT_EQ(FindComponent<Lenient>("L")->kept, 3);
}

TEST_F(SceneFiles, WiredListenerSkipsADestroyedTargetAndIsRemovableByTarget) {
  ASSERT_EQ(LoadText(kKitchenScene), "");
  auto* k = FindComponent<Kitchen>("Main");
  auto* receiver = FindComponent<Receiver>("Target");
  // Removing by target takes out listeners that came from the file, without needing the method
  // they call.
  k->clicked.Remove(receiver);
  EXPECT_EQ(k->clicked.Count(), 0);
  Object::DestroyImmediate(Find("Target"));
  k->scored.Invoke(1);  // the listeners remain but must not call into the destroyed receiver
  // Invoke skips the dead listeners but does not remove them, so both are still counted.
  EXPECT_EQ(k->scored.Count(), 2);
  // Saved again, the wiring to a destroyed target is dropped.
  EXPECT_EQ(SceneFile::ToJson(*scene)["objects"][0]["components"][0]["scored"], Json::array());
}

TEST_F(SceneFiles, EventsCanPassAFixedArgument) {
  // clicked passes no arguments itself, so Score gets the 7 stored in the file. The second target
  // names no component, which makes the object itself the receiver of SetActive.
  ASSERT_EQ(LoadText(R"({"objects": [
    {"id": 1, "name": "Button", "components": [{"type": "Kitchen", "clicked": [
      {"target": {"ref": 2, "component": "Receiver"}, "method": "Score", "argument": 7},
      {"target": {"ref": 2}, "method": "SetActive", "argument": false}]}]},
    {"id": 2, "name": "Panel", "components": [{"type": "Receiver"}]}]})"),
            "");
  auto* receiver = FindComponent<Receiver>("Panel");
  FindComponent<Kitchen>("Button")->clicked.Invoke();
  EXPECT_EQ(receiver->lastScore, 7);
  EXPECT_FALSE(Find("Panel")->activeSelf());
  Json saved = SceneFile::ToJson(*scene)["objects"][0]["components"][0]["clicked"];
  // The fixed arguments have to be saved along with the wiring, and a target that is an object
  // must stay without a component key.
  EXPECT_EQ(
      saved,
      Json::parse(
          R"([{"target": {"ref": 2, "component": "Receiver"}, "method": "Score", "argument": 7},
                                   {"target": {"ref": 2}, "method": "SetActive", "argument": false}])"));
}

TEST_F(SceneFiles, FieldListShowsNamesTypesAndValues) {
  ASSERT_EQ(LoadText(kKitchenScene), "");
  auto fields = ComponentRegistry::ListFields(*FindComponent<Kitchen>("Main"));
  // An unknown name gives an empty FieldInfo, so the check that asked for it fails on its value
  // while the others still run.
  auto find = [&](const std::string& name) -> FieldInfo {
    for (auto& f : fields)
      if (f.name == name) return f;
    return {};
  };
  EXPECT_EQ(find("enabled").value, "true");
  // Members of a nested record are listed under a dotted name, the same form that load errors use.
  EXPECT_EQ(find("inner.a").type, "int");
  EXPECT_EQ(find("inner.a").value, "5");
  EXPECT_EQ(find("mode").value, "\"Fast\"");
  EXPECT_EQ(find("go").value, "Target");
  // A component reference shows its object with the type in brackets, while the plain object
  // reference above shows the name alone.
  EXPECT_EQ(find("anyComponent").value, "Target (Receiver)");
  EXPECT_EQ(find("ints").type, "list<int>");
  // The number in brackets is the element count, followed by the elements.
  EXPECT_EQ(find("ints").value, "[3] 1 2 3");
  EXPECT_EQ(find("asset").value, "a");
  EXPECT_EQ(find("prefab").value, "prefabs/Ball.json");
}
