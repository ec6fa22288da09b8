// The eval tool's dataset loader and protocol (app/glyphs_tool).
#include "app/glyphs_tool/GestureDataset.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "app/glyphs_tool/Evaluation.h"

namespace {

namespace fs = std::filesystem;
using namespace glyphs_tool;
using nlohmann::json;

// Each test gets a directory of its own under the system's temporary folder. The random suffix
// keeps parallel runs from writing into each other's files, and TearDown removes the whole tree
// even after a failed assertion.
class DatasetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("gesture-dataset-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Replaces a file that already has this name. The stream is a temporary, so it is flushed and
  // closed at the end of its statement, before the caller gets the path to read.
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  }
  fs::path dir;
};

TEST_F(DatasetFixture, MalformedEntriesNameTheFileAndTheEntry) {
  struct Case {
    const char* why;
    const char* text;
    // Each of these must occur somewhere in the error text; the directory in front of the file
    // name differs from run to run, so the whole text can't be compared.
    std::vector<std::string> mentions;
  };
  // Columns count from 1. The cut text has 14 characters, so its error sits at column 15, just
  // past the end; in the overflow case -1e999 fills columns 23 to 28 and the last one is reported.
  const Case cases[] = {
      {"no gestures list", R"({"source": "x"})", {"bad.json", "\"gestures\""}},
      {"bad point",
       R"({"gestures": [{"name": "v", "subject": "s1", "speed": "fast", "strokes": [[[0, 0]]]},
                                     {"name": "x", "subject": "s1", "speed": "fast", "strokes": [[[0, 0], [1]]]}]})",
       {"bad.json: field \"gestures[1].strokes[0][1]\" (x): a point must be [x, y]"}},
      {"missing subject",
       R"({"gestures": [{"name": "v", "speed": "fast", "strokes": [[[0, 0]]]}]})",
       {"field \"gestures[0].subject\""}},
      {"a name that is a number",
       R"({"gestures": [{"name": 7, "subject": "s", "speed": "f", "strokes": [[[0, 0]]]}]})",
       {"field \"gestures[0].name\": expected a non-empty text"}},
      {"empty stroke",
       R"({"gestures": [{"name": "v", "subject": "s", "speed": "f", "strokes": [[]]}]})",
       {"field \"gestures[0].strokes[0]\" (v): the stroke has no points"}},
      {"not JSON", "{\"gestures\": [", {"bad.json: line 1, column 15: syntax error"}},
      {"a number out of range",
       "{\"gestures\": [], \"x\": -1e999}",
       {"bad.json: line 1, column 28: number overflow parsing '-1e999'"}},
  };
  for (const Case& c : cases) {
    const fs::path file = Write("bad.json", c.text);
    engine::FileError error;
    EXPECT_FALSE(GestureDataset::Load(file, &error)) << c.why;
    const std::string msg = error.ToString();
    for (const std::string& m : c.mentions)
      EXPECT_NE(msg.find(m), std::string::npos) << c.why << ": " << msg;
  }
}

// Two subjects at two speeds drawing a line, a vee and a two-stroke cross; one cross sample of
// subject a has a third stroke, a stroke count no other sample has.
TEST_F(DatasetFixture, EvaluationRunsTheProtocolPerPartition) {
  // A fixed seed gives the same samples at each run, and the jitter of 0.01 is small beside shapes
  // about one unit wide.
  std::mt19937 rng(3);
  std::normal_distribution<float> jitter(0, 0.01f);
  json gestures = json::array();
  // Builds one stroke of 21 points, t running from 0 to 1 in steps of 0.05, with separate noise on
  // x and y.
  auto line = [&](float x0, float y0, float x1, float y1) {
    json s = json::array();
    for (int k = 0; k <= 20; ++k) {
      const float t = k / 20.0f;
      s.push_back({x0 + (x1 - x0) * t + jitter(rng), y0 + (y1 - y0) * t + jitter(rng)});
    }
    return s;
  };
  // 2 subjects x 2 speeds x 4 repetitions x 3 shapes give the 48 gestures asserted below.
  for (const char* subject : {"a", "b"})
    for (const char* speed : {"slow", "fast"})
      for (int rep = 0; rep < 4; ++rep) {
        gestures.push_back({{"name", "line"},
                            {"subject", subject},
                            {"speed", speed},
                            {"strokes", {line(0, 0, 1, 0)}}});
        // Both legs go into the same array, so the vee stays a single stroke of 42 points, with
        // its corner sampled twice.
        json vee = line(0, 1, 0.5f, 0);
        for (auto& p : line(0.5f, 0, 1, 1)) vee.push_back(p);
        gestures.push_back(
            {{"name", "vee"}, {"subject", subject}, {"speed", speed}, {"strokes", {vee}}});
        json cross = json::array({line(0, 0, 1, 1), line(0, 1, 1, 0)});
        // The condition holds once at each speed, so both partitions of subject a hold one such
        // cross.
        if (rep == 3 && std::string(subject) == "a") cross.push_back(line(0, 0.5f, 1, 0.5f));
        gestures.push_back(
            {{"name", "cross"}, {"subject", subject}, {"speed", speed}, {"strokes", cross}});
      }
  const std::optional<GestureDataset> loaded =
      GestureDataset::Load(Write("small.json", json{{"gestures", gestures}}.dump()));
  ASSERT_TRUE(loaded);
  const GestureDataset& ds = *loaded;
  ASSERT_EQ(ds.gestures.size(), 48u);

  EvalOptions opt;
  opt.methods = SelectMethods("distance");
  opt.templates = {1, 3, 5};
  opt.trials = 10;
  opt.threads = 3;
  const EvalSummary s = RunEvaluation(ds, opt);
  // One partition for each pair of subject and speed.
  EXPECT_EQ(s.partitions, 4);
  ASSERT_EQ(s.results.size(), 3u);
  for (const EvalResult& r : s.results) {
    EXPECT_EQ(r.recognitions, 4 * 3 * 10) << "T=" << r.templates;  // partitions x names x trials
    // Whatever is not correct had nothing to be matched with, so no drawing was taken for another
    // shape.
    EXPECT_EQ(r.correct + r.unmatchable, r.recognitions) << "T=" << r.templates;
  }
  // With a single template, a three-stroke cross finds no partner with its stroke count, whether
  // it is the drawing or the template.
  EXPECT_GT(s.results[0].unmatchable, 0);
  EXPECT_EQ(s.shortCells,
            4 * 3);  // T = 5 cannot fit in 4 samples per cell: 3 targets and a drawing

  // Grouping by subject alone pools the two speeds: 2 partitions, with 8 samples of each name
  // instead of 4.
  opt.partitioning = Partitioning::Subject;
  opt.threads = 1;
  const EvalSummary pooled = RunEvaluation(ds, opt);
  EXPECT_EQ(pooled.partitions, 2);
  EXPECT_EQ(pooled.results[0].recognitions, 2 * 3 * 10);
  // The draws depend on the seed only, not on the thread count.
  opt.partitioning = Partitioning::SubjectSpeed;
  // The thread count is still 1 here, while s was computed with 3. The partitioning has to be set
  // back first, or the two runs would draw from different cells.
  EXPECT_EQ(RunEvaluation(ds, opt).results[1].correct, s.results[1].correct);
}

}  // namespace
