/*
 * Checks saving and loading of glyphs and glyph sets as JSON on real files in a temporary
 * directory. That directory plays the assets root: a set file refers to its glyphs by paths
 * relative to it, and the loader gets both the set's path and the root. One test writes a set and
 * reads it back, one feeds broken files to both loaders and compares the reported file, place and
 * message, and one expects a save to be refused before the set file appears.
 */
#include "glyphs/GlyphAssets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "GlyphTestUtil.h"

namespace {

using namespace glyph_test;
namespace fs = std::filesystem;

// The two subfolders are made up front because opening an output stream does not create missing
// directories.
class GlyphAssetsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("glyph-assets-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "glyphs");
    fs::create_directories(dir / "glyphsets");
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const fs::path& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  fs::path dir;
};

// The set holds a null entry and the same glyph twice, so the test covers gaps and sharing as well
// as the coordinates.
TEST_F(GlyphAssetsFixture, GlyphAndSetRoundTripExactly) {
  // 0.1f has no exact binary form, and 1e-7f and 12345.678f lie far apart in size, so text with
  // too few digits would not read back to the same floats.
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
  // Entry 1 is null and entry 3 is the same object as entry 0, so these two indices cover each
  // distinct glyph.
  for (int i : {0, 2}) {
    const Glyph& want = *set.glyphs[static_cast<std::size_t>(i)];
    const Glyph& got = *back->glyphs[static_cast<std::size_t>(i)];
    // The lengths are asserted, not just expected, because the loops below index the loaded data
    // by the wanted sizes.
    ASSERT_EQ(got.Length(), want.Length());
    for (int s = 0; s < want.Length(); ++s) {
      ASSERT_EQ(got.strokes[s]->Length(), want.strokes[s]->Length());
      for (int k = 0; k < want.strokes[s]->Length(); ++k)
        EXPECT_TRUE(got.strokes[s]->points[k].ExactlyEquals(want.strokes[s]->points[k]));
    }
  }
}

TEST_F(GlyphAssetsFixture, BrokenFilesNameTheFileAndTheField) {
  Write("glyphs/Bad.json", R"({"name": "Bad", "strokes": [[[0, 0], [1, 1]], [[0, 0], [1, "x"]]]})");
  Write("glyphs/Cut.json", R"({"name": "Cut", "strokes": [[[0, 0)");
  Write("glyphs/Huge.json", R"({"name": "Huge", "strokes": [[[0, 1e999]]]})");
  Write("glyphs/Float.json", R"({"name": "Float", "strokes": [[[0, 1e300]]]})");
  Write("glyphs/NoName.json", R"({"strokes": []})");
  // Refers to the broken glyph above, so that loading the set fails inside one of its glyphs.
  Write("glyphsets/Set.json", R"({"name": "Set", "glyphs": [null, "glyphs/Bad.json"]})");
  Write("glyphsets/Escape.json", R"({"name": "Set", "glyphs": ["../outside.json"]})");
  Write("glyphsets/Number.json", R"({"name": "Set", "glyphs": [3]})");
  // These two helpers wrap either loader in the same signature, a call that fills the error and
  // returns whether something was loaded, so one table and one loop serve both.
  const auto glyph = [&](const char* rel) {
    return [this, rel](engine::FileError& e) { return !!GlyphAssets::LoadGlyph(dir / rel, &e); };
  };
  const auto set = [&](const char* rel) {
    return [this, rel](engine::FileError& e) {
      return !!GlyphAssets::LoadGlyphSet(dir / rel, dir, &e);
    };
  };
  struct Case {
    const char* why;
    std::function<bool(engine::FileError&)> load;
    const char* file;
    const char* error;  // the FileError's place and message
  };
  // Columns count from 1: the cut text has 34 characters, hence column 35, and 1e999 ends at
  // column 39. 1e300 still fits a double, so the parser accepts it and the failure is reported by
  // field, because a float ends near 3.4e38.
  const Case cases[] = {
      {"bad point", glyph("glyphs/Bad.json"), "glyphs/Bad.json",
       "field \"strokes[1][1]\": a point must be [x, y] with two numbers"},
      {"cut JSON", glyph("glyphs/Cut.json"), "glyphs/Cut.json",
       "line 1, column 35: syntax error while parsing array - unexpected end of input; "
       "expected ']'"},
      {"a number beyond a double", glyph("glyphs/Huge.json"), "glyphs/Huge.json",
       "line 1, column 39: number overflow parsing '1e999'"},
      {"a number beyond a float", glyph("glyphs/Float.json"), "glyphs/Float.json",
       "field \"strokes[0][0]\": coordinate out of range"},
      {"no name", glyph("glyphs/NoName.json"), "glyphs/NoName.json",
       "field \"name\": expected a non-empty text"},
      {"missing file", glyph("glyphs/None.json"), "glyphs/None.json", "cannot open file"},
      {"a folder", glyph("glyphs"), "glyphs", "is a directory, not a file"},
      {"bad glyph inside a set", set("glyphsets/Set.json"), "glyphsets/Set.json",
       "field \"glyphs[1]\": "},
      {"path leaving the assets", set("glyphsets/Escape.json"), "glyphsets/Escape.json",
       "field \"glyphs[0]\" (\"../outside.json\"): the path leaves the assets directory"},
      {"entry not a path", set("glyphsets/Number.json"), "glyphsets/Number.json",
       "field \"glyphs[0]\": expected a glyph path or null"},
  };
  for (const Case& c : cases) {
    engine::FileError e;
    EXPECT_FALSE(c.load(e)) << c.why;
    // For the set with a broken glyph this is the set's own file; the glyph's file turns up in the
    // message, as checked after the loop.
    EXPECT_EQ(e.file, (dir / c.file).string()) << c.why;
    // Errors about the file as a whole, such as a missing one, may have no place, and then the
    // message stands alone.
    const std::string placed = e.place.empty() ? e.message : e.place + ": " + e.message;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The set case needs it, since its expected text stops before the nested error.
    EXPECT_EQ(placed.rfind(c.error, 0), 0u) << c.why << ": " << e.ToString();
  }
  engine::FileError e;
  ASSERT_FALSE(GlyphAssets::LoadGlyphSet(dir / "glyphsets/Set.json", dir, &e));
  EXPECT_NE(e.message.find("glyphs/Bad.json: field \"strokes[1][1]\""), std::string::npos)
      << "the glyph's own error comes along: " << e.ToString();
}

TEST_F(GlyphAssetsFixture, SavingRefusesAmbiguousGlyphFiles) {
  // Two different glyphs named A would need the same file. The same object listed twice is
  // accepted, as the round trip shows.
  GlyphSet clash("S", {MakeGlyph({{{0, 0}}}, "A"), MakeGlyph({{{1, 1}}}, "A")});
  EXPECT_THROW(GlyphAssets::SaveGlyphSetWithGlyphs(clash, dir / "glyphsets/S.json", dir),
               std::invalid_argument);
  // The name becomes part of a file path, so one with a parent folder in it is refused.
  GlyphSet slash("S", {MakeGlyph({}, "../evil")});
  EXPECT_THROW(GlyphAssets::SaveGlyphSetWithGlyphs(slash, dir / "glyphsets/S.json", dir),
               std::invalid_argument);
  // Both refused saves aimed at this path, so neither got as far as writing the set.
  EXPECT_FALSE(fs::exists(dir / "glyphsets/S.json"));
}

}  // namespace
