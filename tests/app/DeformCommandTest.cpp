// glyphroll-spline mesh --deform: the same OBJ with each back-end, the settings, bad arguments.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "MeshCommand.h"
#include "engine/core/Engine.h"
#include "spline_meshes/ObjFile.h"

namespace {

const std::string kTwoNodes =
    std::string(GLYPHROLL_TEST_DATA_DIR) + "/../splines/data/two_nodes.txt";
const std::string kRail = std::string(GLYPHROLL_ASSETS_DIR) + "/meshes/Rail.obj";
const std::string kPost = std::string(GLYPHROLL_ASSETS_DIR) + "/meshes/Post.obj";

// Each test starts and ends with a reset runtime, and the output file is removed afterwards even
// when an assertion has failed.
class DeformCommand : public ::testing::Test {
 protected:
  void SetUp() override { engine::Runtime::Instance().Reset(); }
  void TearDown() override {
    std::remove(out.c_str());
    engine::Runtime::Instance().Reset();
  }
  // Runs the command and reads its OBJ back.
  engine::Mesh Run(std::vector<std::string> args) {
    // The spline path goes first and the output option last, so callers list only the settings
    // they test. Run expects exit code 0, which is why the refusal test calls the command
    // directly.
    args.insert(args.begin(), kTwoNodes);
    args.insert(args.end(), {"--obj", out});
    // A test may call Run several times, and the reset keeps objects of one run out of the next.
    engine::Runtime::Instance().Reset();
    EXPECT_EQ(spline_tool::RunMeshCommand(args), 0);
    engine::Mesh mesh;
    std::string error;
    EXPECT_TRUE(Tarnwick::ObjFile::ReadObj(out, mesh, &error)) << error;
    return mesh;
  }
  // The process id keeps test processes running at the same time from overwriting each other's
  // output.
  const std::string out = (std::filesystem::temp_directory_path() /
                           ("glyphroll-deformcmd-" + std::to_string(::getpid()) + ".obj"))
                              .string();
};

// The two-node spline runs 10 units along +x; Rail.obj is 11.2 long, 0.75 tall, with 456
// triangles.
TEST_F(DeformCommand, EveryBackEndWritesTheSameMesh) {
  const std::vector<std::string> bend = {"--deform",   kRail,         "--spacing", "5",
                                         "--rotation", "-90,-90,180", "--trim",    "none"};
  const engine::Mesh single = Run(bend);
  // The triangle list holds three indices per triangle: 3 copies of 456 triangles make 4104
  // entries.
  EXPECT_EQ(single.triangles().size(), 3u * 456u * 3u) << "trunc(10 / 5) + 1 copies";
  for (const char* processing : {"multi", "gpu"}) {
    std::vector<std::string> args = bend;
    args.insert(args.end(), {"--processing", processing});
    const engine::Mesh other = Run(args);
    // The counts must match before the loop, which uses one index for both meshes; ASSERT stops
    // here if they differ.
    ASSERT_EQ(other.vertexCount(), single.vertexCount()) << processing;
    for (int i = 0; i < single.vertexCount(); ++i) {
      const engine::Vector3 a = single.vertices()[static_cast<size_t>(i)];
      const engine::Vector3 b = other.vertices()[static_cast<size_t>(i)];
      ASSERT_LT((a - b).magnitude(), 1e-5f) << processing << " vertex " << i;
    }
  }
  // Bent along the branch: the copies run from x = 0 past its end (no trim) and stay on it.
  engine::Mesh m = single;
  // The reference mesh is const, so the bounds are computed on a copy.
  m.RecalculateBounds();
  EXPECT_NEAR(m.bounds().min().x, 0.0f, 1e-4f);
  // The last copy starts at x = 10 and keeps its full length of 11.2, ending at 21.2.
  EXPECT_NEAR(m.bounds().max().x, 10.0f + 11.2f, 1e-3f);
  EXPECT_NEAR(m.bounds().max().y, 0.75f, 1e-4f);
}

// A post has 36 triangles. Spacing 2 on the 10-unit branch gives trunc(10 / 2) + 1 = 6 copies, and
// an explicit tiling of 2 replaces that count. Tiling 3 with a mirror gives 3 * 2 = 6 again.
TEST_F(DeformCommand, SettingsShapeTheCopies) {
  struct Case {
    std::vector<std::string> args;
    size_t triangles;
    const char* why;
  } cases[] = {
      {{"--deform", kPost, "--alignment", "--spacing", "2"}, 36u * 6, "six rigid posts"},
      {{"--deform", kPost, "--alignment", "--spacing", "2", "--tiling", "2"}, 36u * 2, "tiling 2"},
      {{"--deform", kPost, "--alignment", "--tiling", "3", "--mirror", "X", "--offset", "1,0,0"},
       36u * 6,
       "mirror doubles"},
      {{"--deform", kPost, "--tiling", "0"}, 0, "no copies"},
  };
  // Run also checks the exit code, so tiling 0 has to succeed and write a readable file with no
  // triangles, not be refused.
  for (const Case& c : cases) EXPECT_EQ(Run(c.args).triangles().size(), 3 * c.triangles) << c.why;
}

// Exit code 2 stands for arguments the command refuses, and 1 for a well-formed command whose
// template file cannot be read.
TEST_F(DeformCommand, RefusesBadSettings) {
  struct Case {
    std::vector<std::string> args;
    const char* why;
  } cases[] = {
      {{kTwoNodes, "--tube", "0.2,4", "--spacing", "2", "--obj", out},
       "a setting without --deform"},
      {{kTwoNodes, "--deform", kRail, "--spacing", "0", "--obj", out}, "spacing 0"},
      {{kTwoNodes, "--deform", kRail, "--tiling", "many", "--obj", out}, "tiling not a number"},
      {{kTwoNodes, "--deform", kRail, "--trim", "middle", "--obj", out}, "unknown trim"},
      {{kTwoNodes, "--deform", kRail, "--rotation", "1,2", "--obj", out}, "two angles"},
      {{kTwoNodes, "--deform", kRail, "--processing", "fpga", "--obj", out}, "unknown back-end"},
      {{kTwoNodes, "--deform", kRail, "--mirror", "W", "--obj", out}, "unknown axis"},
  };
  // The spline and the rail named here are the ones the passing test uses, so a refusal points to
  // the setting under test.
  for (const Case& c : cases) EXPECT_EQ(spline_tool::RunMeshCommand(c.args), 2) << c.why;
  EXPECT_EQ(spline_tool::RunMeshCommand({kTwoNodes, "--deform", "/no/such.obj", "--obj", out}), 1)
      << "a template that cannot be read";
}

}  // namespace
