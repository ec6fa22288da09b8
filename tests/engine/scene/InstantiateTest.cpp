/*
 * Copies object trees from a prefab file, from a live object and from a component, then checks
 * where the copy's references lead, which pose and parent it gets and when its components wake.
 * The findings are read from Kitchen's reference fields, the hit counts on Receiver and the shared
 * Probe log. A failed Instantiate returns null and leaves its reason in InstantiateError(), which
 * the assertions print.
 */
#include "tests/engine/scene/TestComponents.h"

using namespace engine;
using namespace scenetest;

namespace {

// A ball whose root refers to its own child, and to itself.
const char* kBall = R"({"name": "Ball", "objects": [
  {"id": 1, "name": "Ball", "transform": {"scale": [2, 2, 2]},
   "components": [{"type": "Probe", "peer": {"ref": 2}},
                  {"type": "Kitchen", "go": {"ref": 1}, "tr": {"ref": 2}, "inner": {"point": {"ref": 2}},
                   "clicked": [{"target": {"ref": 2, "component": "Receiver"}, "method": "Hit"}]}]},
  {"id": 2, "name": "Face", "parent": 1, "transform": {"position": [0, 1, 0]},
   "components": [{"type": "Probe"}, {"type": "Receiver"}]}]})";

// A scene holding an inactive template object that refers inside and outside itself.
const char* kSceneWithTemplate = R"({"objects": [
  {"id": 1, "name": "Outside", "components": [{"type": "Receiver"}, {"type": "Kitchen"}]},
  {"id": 2, "name": "Template", "active": false,
   "components": [{"type": "Kitchen", "go": {"ref": 3}, "other": {"ref": 1}, "tr": {"ref": 1},
                   "inner": {"point": {"ref": 3}},
                   "clicked": [{"target": {"ref": 1, "component": "Receiver"}, "method": "Hit"},
                               {"target": {"ref": 3, "component": "Receiver"}, "method": "Hit"}]}]},
  {"id": 3, "name": "Part", "parent": 2, "components": [{"type": "Receiver"}, {"type": "Probe"}]},
  {"id": 4, "name": "Spawner", "components": [{"type": "Kitchen", "prefab": {"ref": 2}}]}]})";

class Templates : public SceneFixture {
 protected:
  void SetUp() override {
    // Must run first: it sets dir, empties it and makes it the asset root, so a file written
    // earlier would not be found.
    SceneFixture::SetUp();
    WriteAsset("prefabs/Ball.json", kBall);
  }
};

}  // namespace

TEST_F(Templates, PrefabCopiesPointAtThemselvesAndArePlacedBeforeAwake) {
  FileError err;
  Prefab ball = Prefab::Load("prefabs/Ball.json", &err);
  ASSERT_TRUE(ball) << err.ToString();
  GameObject* holder = Create("Holder");
  // Moving the holder to x = 10 makes world and local pose differ. Had the position given to
  // Instantiate been taken as local, the first copy would stand at (11, 2, 3) and not at (1, 2,
  // 3).
  holder->transform()->SetPosition({10, 0, 0});
  GameObject* a =
      Instantiate(ball, Vector3{1, 2, 3}, Quaternion::Euler(0, 90, 0), holder->transform());
  GameObject* b = Instantiate(ball, Vector3{-1, 0, 0}, Quaternion::identity(), holder->transform());
  ASSERT_TRUE(a && b) << InstantiateError();
  EXPECT_EQ(holder->transform()->childCount(), 2);
  EXPECT_EQ(a->transform()->parent(), holder->transform());
  EXPECT_EQ(a->transform()->position(), Vector3(1, 2, 3));
  EXPECT_LT(Quaternion::Angle(a->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 1e-3f);
  // Instantiate takes a position and a rotation but no scale, so the file's scale of 2 has to
  // survive.
  EXPECT_TRUE(a->transform()->localScale().ExactlyEquals({2, 2, 2}));

  // Checking two copies of one template shows that each refers to its own child, not to the other
  // copy's.
  for (GameObject* copy : {a, b}) {
    GameObject* face = copy->transform()->GetChild(0)->gameObject();
    auto* k = copy->GetComponent<Kitchen>();
    EXPECT_EQ(k->go.get(), copy);
    EXPECT_EQ(k->tr.get(), face->transform());
    // The hook counts a point only if it is already set, so 1 means that references were
    // redirected before the hook ran.
    EXPECT_EQ(k->inner.hookPointSeen, 1);
    EXPECT_EQ(copy->GetComponent<Probe>()->peer.get(), face->GetComponent<Probe>());
    k->clicked.Invoke();
    EXPECT_EQ(face->GetComponent<Receiver>()->hits, 1);
  }
  // Each copy woke whole and already in place: the root saw its child, and its final position.
  ASSERT_EQ(Probe::log.size(), 8u);
  // The eight entries are two copies, times two Probes (Ball and Face), times Awake and OnEnable.
  EXPECT_EQ(Probe::log[0], "Awake Ball peer=Face");
  EXPECT_EQ(Probe::awakePositions[0], Vector3(1, 2, 3));
  // Each Awake adds one position. Ball and Face of the first copy take entries 0 and 1, so entry 2
  // is the root of the second.
  EXPECT_EQ(Probe::awakePositions[2], Vector3(-1, 0, 0));
}

TEST_F(Templates, PrefabWithoutPoseKeepsTheTemplatePoseInTheActiveScene) {
  GameObject* copy = Instantiate(Prefab::Load("prefabs/Ball.json"));
  ASSERT_NE(copy, nullptr) << InstantiateError();
  EXPECT_EQ(copy->scene(), scene);
  EXPECT_EQ(copy->transform()->parent(), nullptr);
  EXPECT_EQ(copy->transform()->GetChild(0)->position(),
            Vector3(0, 2, 0));  // (0, 1, 0) in a scale-2 parent
}

TEST_F(Templates, LiveCloneRemapsInsideReferencesAndKeepsOutsideOnes) {
  ASSERT_EQ(LoadText(kSceneWithTemplate), "");
  GameObject* original = Find("Template");
  auto* outside = FindComponent<Receiver>("Outside");
  // An asset made in code (not loaded from a file) is shared by the copy.
  auto made = std::make_shared<TestAsset>();
  original->GetComponent<Kitchen>()->asset = made;

  auto* spawner = FindComponent<Kitchen>("Spawner");
  // The spawner's field was written as a ref to object 2, not as a file path, so the prefab stands
  // for the live object itself.
  ASSERT_EQ(spawner->prefab.object(), original);
  GameObject* copy = Instantiate(spawner->prefab, Vector3{5, 0, 0}, Quaternion::identity());
  ASSERT_NE(copy, nullptr) << InstantiateError();
  EXPECT_NE(copy, original);
  EXPECT_FALSE(copy->activeSelf()) << "a copy of an inactive template stays inactive";
  // Part carries a Probe but sits under an inactive root, so it must not wake yet.
  EXPECT_TRUE(Probe::log.empty());

  GameObject* part = copy->transform()->GetChild(0)->gameObject();
  // The copy keeps the names, so two objects are now called Part. Find returns the first match,
  // and the checks here count on that being the original.
  EXPECT_NE(part, Find("Part"));
  auto* k = copy->GetComponent<Kitchen>();
  // References to object 3, inside the copied subtree, move to the copy's Part. Those to object 1,
  // outside it, still lead to the original.
  EXPECT_EQ(k->go.get(), part);
  EXPECT_EQ(k->inner.point.get(), part->transform());
  EXPECT_EQ(k->other.get(), FindComponent<Kitchen>("Outside"));
  EXPECT_EQ(k->tr.get(), Find("Outside")->transform());
  EXPECT_EQ(k->asset, made);
  // One call reaches both listeners: Outside is shared with the template, while the second hit
  // lands on the copy's Part and leaves the original Part at 0.
  k->clicked.Invoke();
  EXPECT_EQ(outside->hits, 1);
  EXPECT_EQ(part->GetComponent<Receiver>()->hits, 1);
  EXPECT_EQ(FindComponent<Receiver>("Part")->hits, 0);

  copy->SetActive(true);
  EXPECT_EQ(Probe::log, (std::vector<std::string>{"Awake Part", "OnEnable Part"}));
}

TEST_F(Templates, ComponentCloneReturnsTheCopysComponent) {
  ASSERT_EQ(LoadText(kSceneWithTemplate), "");
  auto* receiver = FindComponent<Receiver>("Part");
  // Given a component, Instantiate copies the whole object that holds it and returns the matching
  // component of the copy. Part sits under Template, but its copy becomes a root because no parent
  // is passed.
  Receiver* copy = Instantiate(receiver);
  ASSERT_NE(copy, nullptr) << InstantiateError();
  EXPECT_NE(copy, receiver);
  EXPECT_EQ(copy->gameObject()->name, "Part");
  EXPECT_EQ(copy->transform()->parent(), nullptr);
}

TEST_F(Templates, FailedCopiesReturnNoneAndLeaveNothing) {
  WriteAsset(
      "prefabs/Bad.json",
      R"({"objects": [{"id": 1, "name": "Bad", "components": [{"type": "Probe"}, {"type": "Kitchen", "f": "x"}]}]})");
  size_t before = scene->allObjects().size();
  // Load is given no error object here, so the reason, with file, object and field, has to come
  // out of InstantiateError().
  EXPECT_EQ(Instantiate(Prefab::Load("prefabs/Bad.json")), nullptr);
  EXPECT_NE(InstantiateError().find(
                R"(prefab: prefabs/Bad.json: object 1 "Bad", component Kitchen, field "f")"),
            std::string::npos)
      << InstantiateError();
  // The Probe listed before the faulty Kitchen would show up here or in the log if half a copy
  // remained.
  EXPECT_EQ(scene->allObjects().size(), before);
  EXPECT_TRUE(Probe::log.empty());

  EXPECT_EQ(Instantiate(Prefab()), nullptr);
  EXPECT_NE(InstantiateError().find("the template is none"), std::string::npos);
  GameObject* gone = Create("Gone");
  // A prefab made from a live object does not outlive it: once the object is destroyed, valid() is
  // false and Instantiate returns null.
  Prefab live = Prefab::FromObject(gone);
  Object::DestroyImmediate(gone);
  EXPECT_FALSE(live.valid());
  EXPECT_EQ(Instantiate(live), nullptr);
}

TEST_F(Templates, SavedSubtreeIsATemplateFile) {
  ASSERT_EQ(LoadText(kSceneWithTemplate), "");
  ASSERT_EQ(SceneFile::Save(Find("Template"), "prefabs/Saved.json"), "");
  FileError err;
  Prefab saved = Prefab::Load("prefabs/Saved.json", &err);
  ASSERT_TRUE(saved) << err.ToString();
  EXPECT_EQ(saved.name(), "Template");
  // References leaving the subtree cannot be kept in a file: they read as none.
  GameObject* copy = Instantiate(saved);
  ASSERT_NE(copy, nullptr) << InstantiateError();
  auto* k = copy->GetComponent<Kitchen>();
  EXPECT_EQ(k->go.get(), copy->transform()->GetChild(0)->gameObject());
  EXPECT_EQ(k->other.get(), nullptr);
  // Of the template's two listeners, the one aimed at Outside is dropped and the one aimed at Part
  // stays.
  EXPECT_EQ(k->clicked.Count(), 1);
}
