#include "tests/engine/scene/TestComponents.h"

using namespace engine;
using namespace scenetest;

namespace {
class Other : public Object {};
class Assets : public SceneFixture {};
}  // namespace

TEST_F(Assets, LoadsOnceByPathAndNamesAfterTheFileStem) {
  WriteAsset("things/Alpha.txt", "alpha\n");
  std::string err;
  auto a = AssetRegistry::Load<TestAsset>("things/Alpha.txt", &err);
  ASSERT_TRUE(a) << err;
  EXPECT_EQ(a->name, "Alpha");
  EXPECT_EQ(a->text, "alpha");
  EXPECT_EQ(AssetRegistry::Load<TestAsset>("things/./Alpha.txt"), a);
  EXPECT_EQ(AssetRegistry::PathOf(a.get()), "things/Alpha.txt");

  AssetRegistry::Unload("things/Alpha.txt");
  auto again = AssetRegistry::Load<TestAsset>("things/Alpha.txt");
  EXPECT_NE(again, a);
  EXPECT_EQ(a->text, "alpha") << "holders keep an unloaded asset";
}

TEST_F(Assets, DestroyedAssetReadsAsNoneAndIsLoadedAfresh) {
  WriteAsset("things/Alpha.txt", "alpha\n");
  auto a = AssetRegistry::Load<TestAsset>("things/Alpha.txt");
  Ref<TestAsset> ref = a.get();
  Object::DestroyImmediate(a.get());
  EXPECT_FALSE(ref);
  EXPECT_EQ(AssetRegistry::PathOf(a.get()), "");
  auto fresh = AssetRegistry::Load<TestAsset>("things/Alpha.txt");
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh.get(), a.get());
  EXPECT_TRUE(Object::IsAlive(fresh.get()));
}

TEST_F(Assets, FailuresSayWhy) {
  WriteAsset("things/Alpha.txt", "alpha\n");
  WriteAsset("things/Bad.txt", "corrupt\n");
  struct Case {
    const char* reason;
    std::function<bool(std::string&)> load;
    const char* expected;
  } cases[] = {
      {"missing file", [](std::string& e) { return !!AssetRegistry::Load<TestAsset>("things/None.txt", &e); },
       "asset file \"things/None.txt\" does not exist"},
      {"loader refuses", [](std::string& e) { return !!AssetRegistry::Load<TestAsset>("things/Bad.txt", &e); },
       "cannot load asset \"things/Bad.txt\": not a test asset"},
      {"no loader", [](std::string& e) { return !!AssetRegistry::Load<Other>("things/Alpha.txt", &e); },
       "no loader is registered"},
      {"cached as another type",
       [](std::string& e) {
         AssetRegistry::Load<TestAsset>("things/Alpha.txt");
         return !!AssetRegistry::Load<Other>("things/Alpha.txt", &e);
       },
       "already loaded as an asset of another type"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.reason);
    std::string err;
    EXPECT_FALSE(c.load(err));
    EXPECT_NE(err.find(c.expected), std::string::npos) << err;
  }
}
