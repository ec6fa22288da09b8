// The command-line tools run as a user runs them: any path (a directory, a missing, empty or
// binary file) gives a message and an exit code, never an abort; numbers outside an option's
// range are refused; from-scene reads every shipped scene with a track; info --json; match
// compares with the glyphs as the game loads them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/engine/services/TempDataDir.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;    // exit code; -1 when the program died of a signal
  std::string out;  // stdout
  std::string err;  // stderr
};

class Tools : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir() + "/empty.txt");
    std::ofstream garbage(dir() + "/garbage.bin", std::ios::binary);
    for (int i = 0; i < 4096; ++i) garbage.put(static_cast<char>((i * 7919 + 13) % 256));
    fs::create_directories(dir() + "/adir");
  }
  std::string dir() const { return tmp.path; }

  // Runs `program args` in the repository folder; stderr goes to a file read back afterwards.
  Outcome Exec(const std::string& program, const std::string& args) {
    const std::string errFile = dir() + "/stderr.txt";
    const std::string command =
        "cd '" GLYPHROLL_SOURCE_DIR "' && '" + program + "' " + args + " 2>'" + errFile + "'";
    Outcome r;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buf[4096];
      for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
      const int status = pclose(p);
      r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    r.err = glyphroll_test::ReadText(errFile);
    return r;
  }
  Outcome Spline(const std::string& args) { return Exec(GLYPHROLL_SPLINE_TOOL, args); }
  Outcome Glyphs(const std::string& args) { return Exec(GLYPHROLL_GLYPHS_TOOL, args); }

  glyphroll_test::TempDataDir tmp;
};

TEST_F(Tools, EveryCommandGivesAMessageForAnyPath) {
  const char* const paths[] = {"adir", "missing", "empty.txt", "garbage.bin"};
  // {tool, arguments with % for the bad path}
  const std::vector<std::pair<bool, std::string>> commands = {
      {true, "info %"},
      {true, "info --json %"},
      {true, "resave % OUT/out.txt"},
      {true, "from-scene % OUT/out.txt"},
      {true, "mesh % --obj OUT/out.obj --plane 1"},
      {true, "follow %"},
      {false, "eval --dataset % --trials 1"},
      {false, "match --glyphset % --drawing assets/glyphs/Glyph_Horizontal.json"},
      {false, "match --glyphset assets/glyphsets/All.json --drawing %"},
  };
  for (const auto& [spline, pattern] : commands)
    for (const char* path : paths) {
      std::string args = pattern;
      args.replace(args.find('%'), 1, "'" + dir() + "/" + path + "'");
      if (std::size_t at = args.find("OUT"); at != std::string::npos) args.replace(at, 3, dir());
      SCOPED_TRACE(args);
      Outcome r = spline ? Spline(args) : Glyphs(args);
      EXPECT_TRUE(r.code == 1 || r.code == 2) << "exit " << r.code << ": " << r.err;
      EXPECT_NE(r.err.find(path), std::string::npos) << "names the path: " << r.err;
      EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
      EXPECT_EQ(r.err.find("basic_filebuf"), std::string::npos) << "a stream's words: " << r.err;
    }
  // Writing onto a directory is refused too.
  std::ofstream(dir() + "/ok.txt") << "---------Corvel 1.0-------- \nbanner\n\nBranches\n"
                                      " Spline settings:1|20|On\n";
  Outcome r = Spline("resave '" + dir() + "/ok.txt' '" + dir() + "/adir'");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("is a directory"), std::string::npos) << r.err;
}

TEST_F(Tools, NumbersOutsideAnOptionsRangeAreRefused) {
  // eval stops at the option, before it looks at the dataset.
  const std::string eval = "eval --dataset '" + dir() + "/none.json' ";
  const std::string spline = "'" GLYPHROLL_SOURCE_DIR "/tests/splines/data/two_nodes.txt' ";
  struct Case {
    bool splineTool;
    std::string args;
    const char* option;  // named in the message
  } cases[] = {
      {false, eval + "--trials 99999999999999", "--trials"},
      {false, eval + "--trials 0", "--trials"},
      {false, eval + "--trials 2.5", "--trials"},
      {false, eval + "--seed -1", "--seed"},
      {false, eval + "--seed 1e3", "--seed"},
      {false, eval + "--seed 99999999999999999999", "--seed"},
      {false, eval + "--threads 0", "--threads"},
      {false, eval + "--threads 100000", "--threads"},
      {false, eval + "--templates 1,0", "--templates"},
      {false, eval + "--templates 1,99999999999", "--templates"},
      {true, "mesh " + spline + "--tube 1,99999999999 --obj '" + dir() + "/x.obj'", "--tube"},
      {true, "mesh " + spline + "--plane 1e999 --obj '" + dir() + "/x.obj'", "--plane"},
      {true, "follow " + spline + "--seconds 1e999", "--seconds"},
      {true, "follow " + spline + "--branch 99999999999", "--branch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Outcome r = c.splineTool ? Spline(c.args) : Glyphs(c.args);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(c.option), std::string::npos) << r.err;
  }
}

TEST_F(Tools, FromSceneReadsTheShippedLevelsAndInfoJsonDescribesTheSpline) {
  for (const char* scene : {"assets/scenes/Level1.json", "assets/scenes/Level7.json"}) {
    SCOPED_TRACE(scene);
    const std::string out = dir() + "/track.txt";
    Outcome r = Spline(std::string("from-scene ") + scene + " '" + out + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    r = Spline("info --json '" + out + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    nlohmann::json doc = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << r.out;
    const int smoothness = doc["settings"]["smoothness"].get<int>();
    EXPECT_GE(smoothness, 2);
    EXPECT_EQ(doc["settings"]["referenceAxis"], "Y");
    ASSERT_TRUE(doc["branches"].is_array() && !doc["branches"].empty()) << r.out;
    const nlohmann::json& track = doc["branches"][0];
    EXPECT_EQ(track["key"], 0);
    EXPECT_GE(track["nodes"].get<int>(), 2);
    EXPECT_EQ(track["closed"], false) << "the file keeps no closed flag";
    EXPECT_EQ(track["vertices"].get<int>(),
              smoothness + (track["nodes"].get<int>() - 2) * (smoothness - 1));
    EXPECT_GT(track["length"].get<double>(), 30.0);
  }
}

TEST_F(Tools, MatchFindsEachOfTheGamesGlyphsAsTheGameDoes) {
  // Every glyph of the full set, drawn exactly as stored, is its own best and valid match.
  const nlohmann::json set = nlohmann::json::parse(
      glyphroll_test::ReadText(GLYPHROLL_SOURCE_DIR "/assets/glyphsets/All.json"));
  for (const nlohmann::json& entry : set["glyphs"]) {
    if (!entry.is_string()) continue;
    const std::string glyph = entry.get<std::string>();
    const std::string name = fs::path(glyph).stem().string();
    SCOPED_TRACE(glyph);
    Outcome r = Glyphs(
        "match --glyphset assets/glyphsets/All.json --method SqrDistanceDTWMatchingMethod"
        " --drawing assets/" +
        glyph);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("best "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("'" + name + "'\n"), std::string::npos) << "best is itself: " << r.out;
    EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
    // The first ranked row is the glyph itself, valid.
    const std::size_t row = r.out.find("     1  ");
    ASSERT_NE(row, std::string::npos) << r.out;
    const std::string first = r.out.substr(row, r.out.find('\n', row) - row);
    EXPECT_NE(first.find(name), std::string::npos) << first;
    EXPECT_NE(first.find("yes"), std::string::npos) << first;
  }
}

}  // namespace
