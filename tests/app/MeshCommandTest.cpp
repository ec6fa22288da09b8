/*
 * Runs the mesh command on a small spline file and reads the OBJ it writes back in, comparing
 * vertex and triangle counts with numbers worked out by hand. Refusals are tested at two levels:
 * the parser's messages for bad arguments, and exit status 1 with no output file for runs that
 * can't go ahead. The cases of a test share one output path, which the fixture deletes afterwards.
 */
#include "MeshCommand.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "spline_meshes/ObjFile.h"

namespace {

const std::string kTwoNodes =
    std::string(GLYPHROLL_TEST_DATA_DIR) + "/../splines/data/two_nodes.txt";

class MeshCommand : public ::testing::Test {
 protected:
  void SetUp() override { engine::Runtime::Instance().Reset(); }
  void TearDown() override {
    // The result is ignored, because tests of refused runs leave no file to delete.
    std::remove(out.c_str());
    engine::Runtime::Instance().Reset();
  }
  // The process ID keeps test processes that run at the same time from writing over each other's
  // file.
  const std::string out = (std::filesystem::temp_directory_path() /
                           ("glyphroll-meshcmd-" + std::to_string(::getpid()) + ".obj"))
                              .string();
};

// The two-node spline of the text file example: 20 samples from (0, 0, 0) to (10, 0, 0).
TEST_F(MeshCommand, WritesTheMeshOfEveryBranchAsObj) {
  // With 20 samples there are 19 gaps. A tube of 4 sides has 5 vertices a ring, the first repeated
  // to close it: 20 * 5 = 100, and 19 * 4 * 2 = 152 triangles; two-sided doubles both. A plane has
  // 2 vertices a sample: 40, and 19 * 2 = 38. The extrusion's one ring splits the wall into two
  // strips: 20 * 3 = 60, and 19 * 2 * 2 = 76.
  struct Case {
    std::vector<std::string> kind;
    int vertices, triangles;
  } cases[] = {
      {{"--tube", "0.2,4"}, 100, 152},
      {{"--tube", "0.2,4", "--two-sided"}, 200, 304},
      {{"--plane", "1"}, 40, 38},
      {{"--extrude", "BodyOnly,2,1"}, 60, 76},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {kTwoNodes};
    args.insert(args.end(), c.kind.begin(), c.kind.end());
    args.insert(args.end(), {"--obj", out});
    // Fatal on failure, since otherwise the file left by the previous case could be read as this
    // one's result.
    ASSERT_EQ(spline_tool::RunMeshCommand(args), 0) << c.kind[0];
    engine::Mesh mesh;
    std::string error;
    ASSERT_TRUE(Tarnwick::ObjFile::ReadObj(out, mesh, &error)) << error;
    EXPECT_EQ(mesh.vertexCount(), c.vertices) << c.kind[0];
    EXPECT_EQ(mesh.triangles().size(), 3u * static_cast<size_t>(c.triangles)) << c.kind[0];
    mesh.RecalculateBounds();
    // A margin of 0.21 is just over the tube's radius of 0.2, so the mesh may overhang the
    // spline's ends by about a radius but not by more.
    EXPECT_NEAR(mesh.bounds().min().x, c.kind[0] == "--plane" ? 0.0f : -0.2f, 0.21f) << c.kind[0];
    EXPECT_NEAR(mesh.bounds().max().x, 10.0f, 0.21f) << c.kind[0];
  }
}

TEST_F(MeshCommand, RefusesIncompleteOrBadArguments) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--tube", "0.2,4", "--obj", "x.obj"}, "spline file"},
      {{"f.txt", "--obj", "x.obj"}, "one of --plane, --tube, --extrude"},
      {{"f.txt", "--tube", "0.2,4"}, "--obj"},
      {{"f.txt", "--tube", "0.2,4", "--plane", "1", "--obj", "x.obj"},
       "not both --tube and --plane"},
      {{"f.txt", "--tube", "0.2,0", "--obj", "x.obj"}, "at least 1 segment"},
      {{"f.txt", "--tube", "0.2", "--obj", "x.obj"}, "RADIUS,SEGMENTS"},
      {{"f.txt", "--plane", "0", "--obj", "x.obj"}, "other than 0"},
      {{"f.txt", "--extrude", "Box,1,0", "--obj", "x.obj"}, "BodyOnly, CapOnly, CapAndBody"},
      {{"f.txt", "--extrude", "Shell,1,-1", "--obj", "x.obj"}, "RINGS at least 0"},
      {{"f.txt", "--tube", "0.2,4", "--uv-rotation", "ten", "--obj", "x.obj"}, "degrees"},
      {{"f.txt", "--tube", "0.2,4", "--obj"}, "--obj wants a value"},
      {{"f.txt", "--tubes", "0.2,4", "--obj", "x.obj"}, "unknown option \"--tubes\""},
  };
  // Only the parser runs here, so f.txt and x.obj need not exist; the arguments alone must bring
  // about the refusal.
  for (const Case& c : cases) {
    spline_tool::MeshJob job;
    const std::string error = spline_tool::ParseMeshArguments(c.args, job);
    EXPECT_NE(error.find(c.says), std::string::npos) << c.says << " / got: " << error;
  }
  // Well-formed arguments with a missing input: the command itself must fail, and without leaving
  // an output file.
  EXPECT_EQ(spline_tool::RunMeshCommand({"/nonexistent.txt", "--tube", "0.2,4", "--obj", out}), 1);
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(MeshCommand, RefusesMeshesTooBigToExportBeforeBuildingThem) {
  // 20 samples: a billion sides or rings would need tens of gigabytes.
  for (const char* kind : {"--tube", "--extrude"}) {
    // A billion sides on 20 samples make over 20 billion vertices, more than a 32-bit int can
    // count, so the size has to be judged without overflowing and before memory is reserved.
    const std::string value =
        kind == std::string("--tube") ? "0.2,1000000000" : "Shell,1,100000000";
    EXPECT_EQ(spline_tool::RunMeshCommand({kTwoNodes, kind, value, "--obj", out}), 1) << kind;
    EXPECT_FALSE(std::filesystem::exists(out)) << kind;
  }
  // Twice the faces when two-sided: 1,000,000 sides fit alone, not doubled.
  EXPECT_EQ(
      spline_tool::RunMeshCommand({kTwoNodes, "--tube", "0.2,999999", "--two-sided", "--obj", out}),
      1);
}

}  // namespace
