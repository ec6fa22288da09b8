// The spline text file: exact text, number forms, round trips with junctions, settings, merging,
// and malformed files that must leave the spline untouched.
#include "splines/BendaraFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "splines/detail/SplineFileText.h"
#include "tests/splines/SplineWorld.h"

namespace {

using Tarnwick::BendaraFile;
using Tarnwick::RefAxis;
using Tarnwick::Switch;
namespace fs = std::filesystem;

// Binary mode keeps line endings as they are on disk, which the byte comparisons need.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kHeader =
    "---------Corvel 1.0-------- \nTarnwick spline paths: branches of cubic Bezier "
    "nodes\n\nBranches\n";

class SplineFile : public SplineWorld {
 protected:
  void SetUp() override {
    SplineWorld::SetUp();
    // The test name keeps the directories of this fixture's tests apart, so one test cannot delete
    // or read the files of another that runs at the same time.
    dir = fs::temp_directory_path() /
          ("splines_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    SplineWorld::TearDown();
  }
  std::string Path(const char* name) { return (dir / name).string(); }
  // A second spline object in the scene.
  Tarnwick::BendaraData& OtherSpline(Vector3 at = {}) {
    // The returned reference points into a component owned by the scene object. It stops being
    // valid once that object is destroyed, as happens after a merge.
    GameObject* go = Create("Other");
    go->transform()->SetPosition(at);
    return go->AddComponent<Tarnwick::Bendara>()->BendaraData;
  }
  // Creates the node under the given spline instead of the fixture's own. The handles are offsets
  // from the node, and the key list stays empty, so the caller fills it in when building branches
  // by hand.
  NodePtr NodeIn(Tarnwick::BendaraData& d, Vector3 p, Vector3 h1 = {}, Vector3 h2 = {}) {
    NodePtr n = API::Node_Create(d, p, Tarnwick::SpaceType::World);
    n->Point1->SetLocalPosition(h1);
    n->Point2->SetLocalPosition(h2);
    return n;
  }
  fs::path dir;
};

// The general form keeps seven significant digits and switches to an exponent from 1E+07 upward
// and for values below 0.0001, so 9999999 is still written plainly while 123456789 becomes
// 1.234568E+08. Vectors get two decimals. A negative value that rounds to zero loses its sign, as
// -0.001 does, so the text does not vary between 0.00 and -0.00.
TEST(SplineFileNumbers, GeneralAndTwoDecimalForms) {
  using Tarnwick::detail::FormatGeneral;
  using Tarnwick::detail::FormatVector;
  struct Case {
    float v;
    const char* text;
  };
  const Case cases[] = {{100, "100"},           {12.5f, "12.5"}, {1.0f / 3, "0.3333333"},
                        {-42, "-42"},           {1e7f, "1E+07"}, {1.5e-5f, "1.5E-05"},
                        {0.0001f, "0.0001"},    {-0.0f, "0"},    {123456789.0f, "1.234568E+08"},
                        {9999999.0f, "9999999"}};
  for (const Case& c : cases) EXPECT_EQ(FormatGeneral(c.v), c.text) << c.v;
  EXPECT_EQ(FormatVector({12, -0.5f, 3.25f}), "(12.00, -0.50, 3.25)");
  EXPECT_EQ(FormatVector({-0.001f, 1e-9f, 1234.567f}), "(0.00, 0.00, 1234.57)");
}

TEST_F(SplineFile, WritesTheTwoNodeExampleByteForByte) {
  // Handles are set as local offsets but written as world positions: offsets of -2 and 2 on the
  // node at x = 10 appear in the text as 8 and 12.
  AddBranch(0, {MakeNode({0, 0, 0}), MakeNode({10, 0, 0}, {-2, 0, 0}, {2, 0, 0})});
  AddBranch(1, {MakeNode({0, 5, 0})});  // one node: not written
  const std::string expected =
      kHeader +
      "    Key:0\n"
      "      Node (0.00, 0.00, 0.00)|(0.00, 0.00, 0.00)|(0.00, 0.00, 0.00)|1|100|0|False|0\n"
      "      Node (10.00, 0.00, 0.00)|(8.00, 0.00, 0.00)|(12.00, 0.00, 0.00)|1|100|0|False|0\n"
      " Spline settings:1|20|On\n";
  const std::string path = Path("two.txt");
  { std::ofstream(path) << "an older, longer file that must be replaced entirely\n\n\n"; }
  // Saving over longer existing content shows that nothing of the old file survives behind the new
  // text. The last check makes sure that no temporary file stays next to the result.
  ASSERT_TRUE(BendaraFile::SaveBendaraFile(path, *data));
  EXPECT_EQ(ReadAll(path), expected);
  EXPECT_EQ(ReadAll(std::string(SPLINES_TEST_DATA) + "/two_nodes.txt"), expected);
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

// The whole read raises a single update with a null node, which stands for the spline as a whole
// and not for one node. Listeners must therefore accept null. The handles come back at the world
// positions 8 and 12 given in the file.
TEST_F(SplineFile, ReadsTheExampleFile) {
  engine::FileError error;
  ASSERT_TRUE(BendaraFile::ReadBendaraFile(std::string(SPLINES_TEST_DATA) + "/two_nodes.txt", *data,
                                           &error))
      << error.ToString();
  ASSERT_EQ(data->DictBranches.Keys(), (std::vector<int>{0}));
  const Tarnwick::Branch& b = BranchAt(0);
  ASSERT_EQ(b.Nodes.size(), 2u);
  ExpectVec(b.Nodes[1]->Point1->position(), {8, 0, 0});
  ExpectVec(b.Nodes[1]->Point2->position(), {12, 0, 0});
  EXPECT_EQ(b.Vertices.size(), 20u);
  EXPECT_EQ(data->SplineSettings.Smoothness, 20);
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0], nullptr);
  EXPECT_TRUE(added.empty()) << "reading raises no Branch_Added";
}

TEST_F(SplineFile, JunctionsComeBackSharedAndTheCurvesKeepTheirShape) {
  // Branch 1 starts at the end of branch 0 and is then reversed, so it holds a flipped record
  // of the junction; branch 2 is closed.
  NodePtr j = MakeNode({10, 0, 0}, {-2.5f, 0, 0.5f}, {2.5f, 0, -0.5f});
  AddBranch(0, {MakeNode({0, 0, 0}, {-1, 0, 0}, {1, 0, 0}), j});
  AddBranch(1, {j, MakeNode({20, 0, 5}, {-1.25f, 0, 0}, {1.25f, 0, 0})});
  AddBranch(2, {MakeNode({0, 0, 30}), MakeNode({10, 0, 30}), MakeNode({10, 0, 40})}, true);
  API::Node_Set_Speed(*data, j, 55, false);
  // Written straight into the record, because Node_Set_Speed would cut the value down to 12 and
  // there would be no fraction to save.
  BranchAt(0).Nodes[0]->SharedNodeData->Speed = 12.5f;  // not a whole number: written, read as 0
  API::Node_Set_Normal(*data, BranchAt(2).Nodes[1], 30, false);
  // Reversing comes before sampling and copying the vertices, so that v1 already runs in the
  // direction in which the file stores the branch. The junction, first in branch 1 until now,
  // becomes its last node.
  API::Branch_Reverse(*data, 1);
  Sampler::UpdateAllBranches(*data);
  const auto v0 = BranchAt(0).Vertices, v1 = BranchAt(1).Vertices;

  const std::string path = Path("junction.txt");
  ASSERT_TRUE(BendaraFile::SaveBendaraFile(path, *data));
  const std::string text = ReadAll(path);
  EXPECT_NE(text.find("|1|12.5|0|False|0\n"), std::string::npos) << text;
  // The junction as seen from branch 1: speed 55, handles flipped, and both branch keys listed.
  // The flip belongs to the record in one branch, while speed and keys belong to the node.
  EXPECT_NE(text.find("|1|55|0|True|0,1\n"), std::string::npos) << text;

  Tarnwick::BendaraData& copy = OtherSpline();
  engine::FileError error;
  ASSERT_TRUE(BendaraFile::ReadBendaraFile(path, copy, &error)) << error.ToString();
  NodePtr end0 = copy.DictBranches.at(0).Nodes.back();
  NodePtr end1 = copy.DictBranches.at(1).Nodes.back();
  // The junction stands in the file once per branch, and reading has to turn both lines into one
  // scene node with one shared record. The flipped flag still differs between the two records,
  // because each branch runs through the node in its own direction.
  EXPECT_TRUE(Tarnwick::SameNode(end0, end1)) << "one node in both branches";
  EXPECT_EQ(end0->SharedNodeData, end1->SharedNodeData);
  EXPECT_EQ(end0->SharedNodeData->ConnectedBranches, (std::vector<int>{0, 1}));
  EXPECT_FALSE(end0->HandlesFlipped);
  EXPECT_TRUE(end1->HandlesFlipped);
  EXPECT_EQ(end0->SharedNodeData->Speed, 55);
  EXPECT_EQ(copy.DictBranches.at(0).Nodes[0]->SharedNodeData->Speed, 0);
  EXPECT_FALSE(copy.DictBranches.at(2).Close) << "closed branches read back open";
  EXPECT_EQ(copy.DictBranches.at(2).Nodes[1]->NormalAngle, 30);

  auto expectSame = [](const std::vector<Vector3>& a, const std::vector<Vector3>& b,
                       const char* what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) ExpectVec(a[i], b[i], 1e-4f, what);
  };
  expectSame(copy.DictBranches.at(0).Vertices, v0, "branch 0");
  expectSame(copy.DictBranches.at(1).Vertices, v1, "branch 1");
  std::string expected = text;
  // The fractional speed is the one value that does not survive reading, so the six characters of
  // its field are replaced by the 0 it comes back as. The lost closed state makes no difference
  // here, since the text never contained it.
  expected.replace(expected.find("|12.5|"), 6, "|0|");
  EXPECT_EQ(BendaraFile::BendaraText(copy), expected)
      << "writing what was read gives the same text";
}

// Positions 1.001 and 1.004 are both written as 1.00, so two separate nodes come back as one
// junction of branches 0 and 1. Rounding in the file can therefore connect branches that were
// merely close to each other.
TEST_F(SplineFile, NodesThatRoundToOnePlaceMergeIntoOneJunction) {
  AddBranch(0, {MakeNode({0, 0, 0}), MakeNode({1.001f, 0, 0})});
  AddBranch(1, {MakeNode({1.004f, 0, 0}), MakeNode({2, 0, 0})});
  AddBranch(2, {MakeNode({5, 5, 5}), MakeNode({6, 5, 5})});
  // A junction whose other branch is too short to be written.
  AddBranch(3, {BranchAt(2).Nodes[1]});
  ASSERT_TRUE(BendaraFile::ReadBendaraText(BendaraFile::BendaraText(*data), *data));
  NodePtr a = BranchAt(0).Nodes.back(), b = BranchAt(1).Nodes.front();
  EXPECT_TRUE(Tarnwick::SameNode(a, b));
  // The later line's list comes first, then the branch that also holds the merged node.
  EXPECT_EQ(Keys(a), (std::vector<int>{1, 0}));
  EXPECT_EQ(Keys(BranchAt(2).Nodes[1]), (std::vector<int>{2})) << "no key of an unwritten branch";
  ExpectGraphConsistent();
}

// A file with settings and no branches is valid. The first field picks the axis, with 0 for X and
// 1 for Y, while 7 reads as Z and is not refused. The switch is case sensitive: On and True turn
// it on, whereas a lower-case on counts as off.
TEST_F(SplineFile, SettingsLineFields) {
  struct Case {
    const char* line;
    RefAxis axis;
    int smoothness;
    Switch interpolate;
  };
  const Case cases[] = {{"1|20|On", RefAxis::Y, 20, Switch::On},
                        {"7|1|Off", RefAxis::Z, 1, Switch::Off},
                        {"0|4|True", RefAxis::X, 4, Switch::On},
                        {"1|3|on", RefAxis::Y, 3, Switch::Off}};
  for (const Case& c : cases) {
    engine::FileError error;
    ASSERT_TRUE(
        BendaraFile::ReadBendaraText(kHeader + " Spline settings:" + c.line + "\n", *data, &error))
        << error.ToString();
    EXPECT_EQ(data->SplineSettings.ReferenceAxis, c.axis) << c.line;
    EXPECT_EQ(data->SplineSettings.Smoothness, c.smoothness) << c.line;
    EXPECT_EQ(data->SplineSettings.InterpolateRotation, c.interpolate) << c.line;
  }
}

// Reading replaces the branch map but does not destroy the objects of earlier nodes, which stay as
// children of the spline. The new branch must not take up one of them either, so the transforms
// are compared by address.
TEST_F(SplineFile, ReadingReplacesBranchesButLeavesOldNodeObjects) {
  int key = BuildBranch({{0, 0, 50}, {10, 0, 50}});
  engine::Ref<engine::Transform> old = BranchAt(key).Nodes[0]->Point;
  ASSERT_TRUE(
      BendaraFile::ReadBendaraFile(std::string(SPLINES_TEST_DATA) + "/two_nodes.txt", *data));
  EXPECT_TRUE(old) << "old node objects stay";
  EXPECT_EQ(old->parent(), spline->transform());
  for (const NodePtr& n : BranchAt(0).Nodes) EXPECT_NE(n->Point.get(), old.get());
}

TEST_F(SplineFile, MalformedFilesAreRejectedWithTheirLineAndChangeNothing) {
  const std::string good =
      "      Node (0.00, 0.00, 0.00)|(0.00, 0.00, 0.00)|(0.00, 0.00, 0.00)|1|100|0|False|0\n";
  const std::string settings = " Spline settings:1|20|On\n";
  struct Case {
    const char* why;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"duplicate key", kHeader + "    Key:3\n" + good + good + "    Key:3\n" + good + settings,
       "line 8: branch key 3 already used at line 5"},
      {"short node line",
       kHeader + "    Key:0\n" + good +
           "      Node (1.00, 0.00, 0.00)|(0, 0, 0)|(0, 0, 0)|1|100\n" + settings,
       "line 7: node line has 5 fields, expected 8"},
      {"bad vector",
       kHeader + "    Key:0\n" + good +
           "      Node (1.00, 0.00)|(0, 0, 0)|(0, 0, 0)|1|100|0|False|0\n" + settings,
       "line 7: node position \"(1.00, 0.00)\" is not a vector of three numbers"},
      {"missing settings", kHeader + "    Key:0\n" + good + good, "no \"Spline settings:\" line"},
      {"short settings", kHeader + " Spline settings:1|20\n",
       "line 5: settings line has 2 fields, expected 3"},
      {"a scene", "\n  {\"objects\": []}\n", "a scene file (JSON), not a spline text file"},
  };
  int key = BuildBranch({{0, 0, 0}, {10, 0, 0}, {20, 5, 0}});
  // Differs from the default 20 and from the 20 in the bad files, so settings applied too early or
  // reset on failure would change the saved text.
  data->SplineSettings.Smoothness = 7;
  const std::string before = BendaraFile::BendaraText(*data);
  for (const Case& c : cases) {
    ClearEvents();
    engine::FileError error;
    EXPECT_FALSE(BendaraFile::ReadBendaraText(c.text, *data, &error)) << c.why;
    // Text read from memory has no path, so errors carry this fixed name instead.
    EXPECT_EQ(error.file, "spline text") << c.why;
    EXPECT_NE(error.ToString().find(c.message), std::string::npos)
        << c.why << ": " << error.ToString();
    EXPECT_EQ(BendaraFile::BendaraText(*data), before) << c.why;
    EXPECT_EQ(BranchAt(key).Nodes.size(), 3u) << c.why;
    EXPECT_TRUE(updates.empty()) << c.why;
  }
  engine::FileError error;
  // Failures of the file system go through the same error object but name the path and no line. A
  // directory gets its own message, and saving into a folder that does not exist fails without
  // creating it or changing the spline.
  EXPECT_FALSE(BendaraFile::ReadBendaraFile(Path("missing.txt"), *data, &error));
  EXPECT_EQ(error.ToString(), Path("missing.txt") + ": cannot open file");
  EXPECT_FALSE(BendaraFile::ReadBendaraFile(dir.string(), *data, &error));
  EXPECT_EQ(error.message, "is a directory, not a file");
  std::string saveError;
  EXPECT_FALSE(
      BendaraFile::SaveBendaraFile((dir / "no_such_dir" / "x.txt").string(), *data, &saveError));
  EXPECT_EQ(BendaraFile::BendaraText(*data), before);
}

TEST_F(SplineFile, NumbersThatAreNotFiniteAreRefusedWithTheirLineAndChangeNothing) {
  // Read as 0 they would let resave write a damaged file and report success.
  const std::string good =
      "      Node (0.00, 0.00, 0.00)|(0.00, 0.00, 0.00)|(0.00, 0.00, 0.00)|1|100|0|False|0\n";
  const std::string settings = " Spline settings:1|20|On\n";
  auto node = [](const std::string& position, const std::string& rest) {
    return "      Node " + position + "|(4, 0, 0)|(4, 0, 0)|" + rest + "\n";
  };
  struct Case {
    std::string text;
    const char* message;
  };
  // The value 1e39 fits a double but is beyond the largest float, and 1e999 is too large even for
  // a double, so both ways of overflowing are covered. The sample limit counts the whole branch:
  // three nodes at smoothness 5000001 need 5000001 + 5000000 = 10000001 samples, one more than
  // allowed.
  const Case cases[] = {
      {kHeader + "    Key:0\n" + good + node("(NaN, 0, 0)", "1|100|0|False|0") + settings,
       "line 7: node position \"(NaN, 0, 0)\" has \"NaN\", which is not a finite number"},
      {kHeader + "    Key:0\n" + good + node("(0, inf, 0)", "1|100|0|False|0") + settings,
       "line 7: node position \"(0, inf, 0)\" has \"inf\""},
      {kHeader + "    Key:0\n" + good + node("(0, 0, 1e39)", "1|100|0|False|0") + settings,
       "line 7: node position \"(0, 0, 1e39)\" has \"1e39\""},
      {kHeader + "    Key:0\n" + good + node("(1e999, 0, 0)", "1|100|0|False|0") + settings,
       "has \"1e999\""},
      {kHeader + "    Key:0\n" + good + node("(abc, 0, 0)", "1|100|0|False|0") + settings,
       "has \"abc\""},
      {kHeader + "    Key:0\n" + good + node("(1, , 0)", "1|100|0|False|0") + settings,
       "has \"\", which is not a finite number"},
      {kHeader + "    Key:0\n" + good + node("(4, 0, 0)", "x|100|0|False|0") + settings,
       "line 7: node type \"x\" is not a finite number"},
      {kHeader + "    Key:0\n" + good + node("(4, 0, 0)", "7|100|0|False|0") + settings,
       "line 7: node type \"7\" is not 0 (Free), 1 (Smooth) or 2 (Broken)"},
      {kHeader + "    Key:0\n" + good + node("(4, 0, 0)", "1|NaN|0|False|0") + settings,
       "line 7: speed \"NaN\" is not a finite number"},
      {kHeader + "    Key:0\n" + good + node("(4, 0, 0)", "1|100|-inf|False|0") + settings,
       "line 7: normal angle \"-inf\" is not a finite number"},
      {kHeader + "    Key:0\n" + good + node("(4, 0, 0)", "1|100|0|False|0,q") + settings,
       "line 7: connected branch \"q\" is not a whole number"},
      {kHeader + "    Key:zz\n" + good + good + settings,
       "line 5: branch key \"zz\" is not a whole number"},
      {kHeader + "    Key:0\n" + good + node("(4, 0, 0)", "1|100|0|False|0") +
           " Spline settings:1|x|On\n",
       "line 8: smoothness \"x\" is not a whole number of 1 or more"},
      {kHeader + "    Key:0\n" + good + node("(4, 0, 0)", "1|100|0|False|0") +
           " Spline settings:1|0|On\n",
       "smoothness \"0\" is not a whole number of 1 or more"},
      {kHeader + "    Key:0\n" + good + node("(4, 0, 0)", "1|100|0|False|0") +
           " Spline settings:1|100000000|On\n",
       "line 8: smoothness 100000000 would make 100000000 samples in branch 0 (line 5), more than "
       "10000000"},
      {kHeader + "    Key:0\n" + good + node("(4, 0, 0)", "1|100|0|False|0") +
           node("(8, 0, 0)", "1|100|0|False|0") + " Spline settings:1|5000001|On\n",
       "would make 10000001 samples"},
  };
  int key = BuildBranch({{0, 0, 0}, {10, 0, 0}, {20, 5, 0}});
  // The text covers nodes, attributes and settings together, so one string comparison after each
  // case shows whether anything was changed.
  const std::string before = BendaraFile::BendaraText(*data);
  const std::string file = Path("bad.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(file, std::ios::binary) << c.text;
    ClearEvents();
    engine::FileError error;
    EXPECT_FALSE(BendaraFile::ReadBendaraFile(file, *data, &error));
    EXPECT_EQ(error.file, file);
    EXPECT_NE(error.ToString().find(c.message), std::string::npos) << error.ToString();
    EXPECT_EQ(BendaraFile::BendaraText(*data), before);
    EXPECT_EQ(BranchAt(key).Nodes.size(), 3u);
    EXPECT_TRUE(updates.empty());
  }
  // Whole-number fields that hold a fraction read as 0.
  engine::FileError error;
  // A fraction in a whole-number field is accepted but gives 0, not the truncated value: 55.5
  // becomes 0 and not 55. This differs from Node_Set_Speed, which would store 55.
  ASSERT_TRUE(BendaraFile::ReadBendaraText(
      kHeader + "    Key:0\n" + good + node("(4, 0, 0)", "2|55.5|12.7|False|0") + settings, *data,
      &error))
      << error.ToString();
  EXPECT_EQ(BranchAt(0).Nodes[1]->SharedNodeData->Speed, 0);
  EXPECT_EQ(BranchAt(0).Nodes[1]->NormalAngle, 0);
  EXPECT_EQ(BranchAt(0).Nodes[1]->SharedNodeData->_Type, NodeType::Broken);
}

// Keys of the merged spline are shifted to start after the largest key of the receiving one. That
// key is 4, so 0 becomes 5 and 1 becomes 6, and the key lists inside the nodes must shift by the
// same amount or they would name the wrong branches.
TEST_F(SplineFile, MergeShiftsKeysPastTheSourceAndMovesTheNodes) {
  AddBranch(0, {MakeNode({0, 0, 0}), MakeNode({1, 0, 0})});
  AddBranch(4, {MakeNode({0, 0, 4}), MakeNode({1, 0, 4})});
  // Placed away from the origin, so that nodes which kept their local instead of their world
  // position under the new parent would be 100 off.
  Tarnwick::BendaraData& other = OtherSpline({100, 0, 0});
  NodePtr j = NodeIn(other, {110, 0, 0});
  Tarnwick::Branch b0, b1;
  b0.Nodes = {NodeIn(other, {100, 0, 0}), j};
  b1.Nodes = {j, NodeIn(other, {120, 0, 0})};
  // Adding branches directly to the map does not fill the nodes' key lists, so they are written by
  // hand to match; the junction gets both keys.
  b0.Nodes[0]->SharedNodeData->ConnectedBranches = {0};
  j->SharedNodeData->ConnectedBranches = {0, 1};
  b1.Nodes[1]->SharedNodeData->ConnectedBranches = {1};
  other.DictBranches.Add(0, std::move(b0));
  other.DictBranches.Add(1, std::move(b1));
  // Taken before the merge, while the other spline still exists. The handle turns false when the
  // object is destroyed and can be tested afterwards, unlike the plain reference to its data.
  engine::Ref<engine::GameObject> otherObject = other.Bendara->gameObject();

  ASSERT_TRUE(BendaraFile::MergeBendaraObjects(*data, other));
  EXPECT_EQ(data->DictBranches.Keys(), (std::vector<int>{0, 4, 5, 6}));
  EXPECT_EQ(Keys(j), (std::vector<int>{5, 6}));
  EXPECT_EQ(Keys(BranchAt(6).Nodes[1]), (std::vector<int>{6}));
  EXPECT_EQ(j->Point->parent(), spline->transform());
  ExpectVec(j->Point->position(), {110, 0, 0});
  EXPECT_EQ(data->Selections._BranchKey, 0);
  EXPECT_FALSE(BranchAt(5).Vertices.empty());
  Step();
  EXPECT_FALSE(otherObject) << "the external spline object is destroyed";
  // The nodes were moved under the receiving spline first; left as children of the other object,
  // they would have been destroyed with it.
  EXPECT_TRUE(j->Point) << "its nodes live on under the source";
  ExpectGraphConsistent();

  // Merging a spline with itself must neither duplicate its branches under shifted keys nor
  // destroy its own object, so the call reports success and the count stays at 4.
  EXPECT_TRUE(BendaraFile::MergeBendaraObjects(*data, *data)) << "same object: nothing to do";
  EXPECT_EQ(data->DictBranches.Count(), 4);
}

}  // namespace
