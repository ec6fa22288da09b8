#include "glyphs/GlyphAssets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "GlyphTestUtil.h"

namespace {

using namespace glyph_test;
namespace fs = std::filesystem;

class GlyphAssetsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("glyph-assets-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "glyphs");
    fs::create_directories(dir / "glyphsets");
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const fs::path& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  // The message of the error loading throws, or "" when it does not throw.
  template <class F> static std::string ErrorOf(F&& load) {
    try {
      load();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  }
  fs::path dir;
};

TEST_F(GlyphAssetsFixture, GlyphAndSetRoundTripExactly) {
  GlyphPtr sigma = MakeGlyph({{{0.1f, -0.3f}, {1e-7f, 12345.678f}}, {{-0.5f, 0.25f}}}, "Sigma");
  GlyphPtr line = MakeGlyph({Polyline({{-0.5f, 0}, {0.5f, 0}})}, "Line");
  GlyphSet set("Level1", {sigma, nullptr, line, sigma});
  GlyphAssets::SaveGlyphSetWithGlyphs(set, dir / "glyphsets/Level1.json", dir);

  GlyphSetPtr back = GlyphAssets::LoadGlyphSet(dir / "glyphsets/Level1.json", dir);
  EXPECT_EQ(back->name, "Level1");
  ASSERT_EQ(back->Length(), 4);
  EXPECT_EQ(back->glyphs[1], nullptr);
  EXPECT_EQ(back->glyphs[0], back->glyphs[3]);  // one file, one shared glyph
  EXPECT_EQ(back->glyphs[0]->name, "Sigma");
  for (int i : {0, 2}) {
    const Glyph& want = *set.glyphs[static_cast<std::size_t>(i)];
    const Glyph& got = *back->glyphs[static_cast<std::size_t>(i)];
    ASSERT_EQ(got.Length(), want.Length());
    for (int s = 0; s < want.Length(); ++s) {
      ASSERT_EQ(got.strokes[s]->Length(), want.strokes[s]->Length());
      for (int k = 0; k < want.strokes[s]->Length(); ++k)
        EXPECT_TRUE(got.strokes[s]->points[k].ExactlyEquals(want.strokes[s]->points[k]));
    }
  }
}

TEST_F(GlyphAssetsFixture, BrokenFilesNameTheFileAndTheEntry) {
  Write("glyphs/Bad.json", R"({"name": "Bad", "strokes": [[[0, 0], [1, 1]], [[0, 0], [1, "x"]]]})");
  Write("glyphs/Cut.json", R"({"name": "Cut", "strokes": [[[0, 0)");
  Write("glyphs/NoName.json", R"({"strokes": []})");
  Write("glyphsets/Set.json", R"({"name": "Set", "glyphs": [null, "glyphs/Bad.json"]})");
  Write("glyphsets/Escape.json", R"({"name": "Set", "glyphs": ["../outside.json"]})");
  Write("glyphsets/Number.json", R"({"name": "Set", "glyphs": [3]})");
  struct Case {
    const char* why;
    std::function<void()> load;
    std::vector<std::string> mentions;
  };
  const Case cases[] = {
      {"bad point",
       [&] { GlyphAssets::LoadGlyph(dir / "glyphs/Bad.json"); },
       {"Bad.json", "strokes[1][1]"}},
      {"cut JSON",
       [&] { GlyphAssets::LoadGlyph(dir / "glyphs/Cut.json"); },
       {"Cut.json", "not valid JSON"}},
      {"no name",
       [&] { GlyphAssets::LoadGlyph(dir / "glyphs/NoName.json"); },
       {"NoName.json", "\"name\""}},
      {"missing file",
       [&] { GlyphAssets::LoadGlyph(dir / "glyphs/None.json"); },
       {"None.json", "cannot be opened"}},
      {"bad glyph inside a set",
       [&] { GlyphAssets::LoadGlyphSet(dir / "glyphsets/Set.json", dir); },
       {"Set.json", "glyphs[1]", "Bad.json", "strokes[1][1]"}},
      {"path leaving the assets",
       [&] { GlyphAssets::LoadGlyphSet(dir / "glyphsets/Escape.json", dir); },
       {"Escape.json", "glyphs[0]", "leaves the assets directory"}},
      {"entry not a path",
       [&] { GlyphAssets::LoadGlyphSet(dir / "glyphsets/Number.json", dir); },
       {"Number.json", "glyphs[0]"}},
  };
  for (const Case& c : cases) {
    const std::string msg = ErrorOf(c.load);
    ASSERT_FALSE(msg.empty()) << c.why;
    for (const std::string& m : c.mentions)
      EXPECT_NE(msg.find(m), std::string::npos) << c.why << ": " << msg;
  }
}

TEST_F(GlyphAssetsFixture, SavingRefusesAmbiguousGlyphFiles) {
  GlyphSet clash("S", {MakeGlyph({{{0, 0}}}, "A"), MakeGlyph({{{1, 1}}}, "A")});
  EXPECT_THROW(GlyphAssets::SaveGlyphSetWithGlyphs(clash, dir / "glyphsets/S.json", dir),
               std::invalid_argument);
  GlyphSet slash("S", {MakeGlyph({}, "../evil")});
  EXPECT_THROW(GlyphAssets::SaveGlyphSetWithGlyphs(slash, dir / "glyphsets/S.json", dir),
               std::invalid_argument);
  EXPECT_FALSE(fs::exists(dir / "glyphsets/S.json"));
}

}  // namespace
