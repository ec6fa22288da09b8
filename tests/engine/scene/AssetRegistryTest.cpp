/*
 * Checks the asset registry's cache: one path gives one shared object until it is unloaded or
 * destroyed, after which the next load builds a new one. Failed loads must return nothing and
 * explain why, and JSON record assets are filled through their Reflect method, including links to
 * other assets.
 */
#include "engine/scene/JsonAsset.h"
#include "tests/engine/scene/TestComponents.h"

using namespace engine;
using namespace scenetest;

namespace {
// No loader is registered for this type, so requesting it exercises the failure paths.
class Other : public Object {};
class Swatch : public Object {
 public:
  Color main;
  std::vector<float> weights;
  std::shared_ptr<TestAsset> linked;
  // The names given here are the JSON keys, and they also appear in error messages, as in
  // "weights[1]".
  template <class A> void Reflect(A& a) {
    a("main", main);
    a("weights", weights);
    a("linked", linked);
  }
};
class Assets : public SceneFixture {};
}  // namespace

TEST_F(Assets, LoadsOnceByPathAndNamesAfterTheFileStem) {
  WriteAsset("things/Alpha.txt", "alpha\n");
  FileError err;
  auto a = AssetRegistry::Load<TestAsset>("things/Alpha.txt", &err);
  ASSERT_TRUE(a) << err.ToString();
  EXPECT_EQ(a->name, "Alpha");
  EXPECT_EQ(a->text, "alpha");
  // The path is normalised before the lookup, so both spellings find the same cached object.
  EXPECT_EQ(AssetRegistry::Load<TestAsset>("things/./Alpha.txt"), a);
  EXPECT_EQ(AssetRegistry::PathOf(a.get()), "things/Alpha.txt");

  AssetRegistry::Unload("things/Alpha.txt");
  auto again = AssetRegistry::Load<TestAsset>("things/Alpha.txt");
  // The old object is still held by a, so its address cannot be reused and differing pointers
  // really mean a second object.
  EXPECT_NE(again, a);
  EXPECT_EQ(a->text, "alpha") << "holders keep an unloaded asset";
}

TEST_F(Assets, DestroyedAssetReadsAsNoneAndIsLoadedAfresh) {
  WriteAsset("things/Alpha.txt", "alpha\n");
  auto a = AssetRegistry::Load<TestAsset>("things/Alpha.txt");
  Ref<TestAsset> ref = a.get();
  // Destroying the object does not free its memory while a holds it, so its pointer can still be
  // compared and looked up below.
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
  // The order of the cases matters: the "no loader" case needs Alpha.txt not to be cached yet,
  // since a cached file gives the "another type" error instead.
  struct Case {
    const char* reason;
    std::function<bool(FileError&)> load;
    const char* expected;
  } cases[] = {
      {"missing file",
       [](FileError& e) { return !!AssetRegistry::Load<TestAsset>("things/None.txt", &e); },
       "things/None.txt: the asset file does not exist"},
      {"loader refuses",
       [](FileError& e) { return !!AssetRegistry::Load<TestAsset>("things/Bad.txt", &e); },
       "things/Bad.txt: not a test asset"},
      {"no loader",
       [](FileError& e) { return !!AssetRegistry::Load<Other>("things/Alpha.txt", &e); },
       "things/Alpha.txt: no loader is registered"},
      {"cached as another type",
       [](FileError& e) {
         // Caches the file under its proper type first, so the second request meets an existing
         // entry of the wrong type.
         AssetRegistry::Load<TestAsset>("things/Alpha.txt");
         return !!AssetRegistry::Load<Other>("things/Alpha.txt", &e);
       },
       "things/Alpha.txt: already loaded as an asset of another type"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.reason);
    FileError err;
    EXPECT_FALSE(c.load(err));
    EXPECT_NE(err.ToString().find(c.expected), std::string::npos) << err.ToString();
  }
}

TEST_F(Assets, JsonRecordAssetsReadTheirFieldsAndName) {
  RegisterJsonAssetLoader<Swatch>();
  WriteAsset("things/a.txt", "alpha\n");
  WriteAsset(
      "swatches/Dusk.json",
      R"({"name": "Evening", "main": "#FF0000", "weights": [1, 2], "linked": {"asset": "things/a.txt"}})");
  WriteAsset("swatches/Bad.json", R"({"main": "#FF0000", "weights": [1, "two"]})");
  FileError err;
  auto dusk = AssetRegistry::Load<Swatch>("swatches/Dusk.json", &err);
  ASSERT_TRUE(dusk) << err.ToString();
  // The name field in the JSON wins over the file stem, which would have given "Dusk".
  EXPECT_EQ(dusk->name, "Evening");
  EXPECT_EQ(dusk->main, Color::red());
  EXPECT_EQ(dusk->weights, (std::vector<float>{1, 2}));
  ASSERT_TRUE(dusk->linked);
  // Loading the swatch also loaded the text asset that its linked field refers to.
  EXPECT_EQ(dusk->linked->text, "alpha");
  // One bad element refuses the whole asset, and the message gives the file, the field with its
  // index and the offending value.
  EXPECT_FALSE(AssetRegistry::Load<Swatch>("swatches/Bad.json", &err));
  EXPECT_EQ(err.ToString(),
            R"(swatches/Bad.json: field "weights[1]": expected a number, got "two")");
}
