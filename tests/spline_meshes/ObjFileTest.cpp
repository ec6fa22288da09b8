/*
 * Exercises ObjFile in three ways: a round trip through a file on disk, its text as parsed by
 * tinyobjloader, and hand-written OBJ text with usable and broken faces. Most tests start from one
 * small uneven mesh, so a lost mirroring, a swapped component or a rounded number shows up.
 * Failing calls must return false and name their source in the error text.
 */
#include "spline_meshes/ObjFile.h"

#include <gtest/gtest.h>
#include <tiny_obj_loader.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/spline_meshes/SplineMeshWorld.h"

using engine::Mesh;
using engine::Vector2;
using engine::Vector3;
using Tarnwick::ObjFile;

namespace {

// Two triangles sharing an edge, off the origin, with unnormalised normals and UVs.
Mesh Sample() {
  Mesh m("Sample");
  m.SetVertices({{1.5f, 0, 0}, {1.5f, 0, 1}, {2.25f, 0.125f, 1}, {2.25f, -0.1f, 0}});
  m.SetNormals({{0, 0.2f, 0}, {0.1f, 0.2f, 0}, {0, 1, 0}, {-0.3f, 0, 0}});
  m.SetUVs({{0, 0}, {0, 1}, {1, 1}, {0.3333333f, 0}});
  m.SetTriangles({0, 1, 2, 0, 2, 3});
  return m;
}

// The process id in the name keeps test processes running at the same time from sharing a file.
std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() /
          ("glyphroll-objtest-" + std::to_string(::getpid()) + name))
      .string();
}

TEST(ObjFile, RoundTripKeepsCountsPositionsNormalsUvsAndFaces) {
  const Mesh written = Sample();
  const std::string path = TempPath("round.obj");
  std::string error;
  ASSERT_TRUE(ObjFile::WriteObj(path, written, &error)) << error;
  Mesh read;
  ASSERT_TRUE(ObjFile::ReadObj(path, read, &error)) << error;
  // Removed before the comparisons, so a mismatch below doesn't leave the file behind.
  std::remove(path.c_str());
  ASSERT_EQ(read.vertexCount(), written.vertexCount());
  EXPECT_EQ(read.triangles(), written.triangles());
  for (int i = 0; i < written.vertexCount(); ++i) {
    const std::string at = "vertex " + std::to_string(i);
    // The tolerance is 0, so the text must carry enough digits for values such as 0.3333333f and
    // -0.1f to come back as the same float.
    ExpectNear(read.vertices()[i], written.vertices()[i], at, 0);
    ExpectNear(read.normals()[i], written.normals()[i], at, 0);
    ExpectNear(read.uv()[i], written.uv()[i], at, 0);
  }
}

// Other tools see a right-handed mesh with counter-clockwise fronts: x mirrored, winding reversed.
TEST(ObjFile, OtherToolsSeeTheMeshMirroredIntoTheirHandedness) {
  const std::string text = ObjFile::ObjText(Sample(), "Sample");
  tinyobj::ObjReader reader;
  ASSERT_TRUE(reader.ParseFromString(text, ""));
  const auto& attrib = reader.GetAttrib();
  ASSERT_EQ(attrib.vertices.size(), 12u);
  // The arrays are flat, three floats to a vertex. Index 0 is x of vertex 0, mirrored from 1.5;
  // index 7 is y of vertex 2, untouched; normals[3] is x of normal 1, mirrored from 0.1.
  EXPECT_EQ(attrib.vertices[0], -1.5f);
  EXPECT_EQ(attrib.vertices[7], 0.125f);
  EXPECT_EQ(attrib.normals[3], -0.1f);
  ASSERT_EQ(reader.GetShapes().size(), 1u);
  EXPECT_EQ(reader.GetShapes()[0].name, "Sample");
  const auto& corners = reader.GetShapes()[0].mesh.indices;
  ASSERT_EQ(corners.size(), 6u);
  // Triangle (0, 1, 2) comes out as (0, 2, 1), and the normals move with their corners.
  EXPECT_EQ(corners[1].vertex_index, 2);
  EXPECT_EQ(corners[2].normal_index, 1);
}

TEST(ObjFile, ReadsFacesOfOtherToolsAndRefusesBadFiles) {
  // A quad without normals, sharing positions between corners of different UVs.
  Mesh quad;
  std::string error;
  ASSERT_TRUE(
      ObjFile::ReadObjText("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 1\n"
                           "f 1/1 2/1 3/2 4/2\n",
                           quad, &error))
      << error;
  // The four position/UV pairs all differ, so there are four vertices; the quad splits into two
  // triangles, six indices.
  EXPECT_EQ(quad.vertexCount(), 4);
  EXPECT_EQ(quad.triangles().size(), 6u);
  EXPECT_TRUE(quad.normals().empty());
  ExpectNear(quad.vertices()[1], {-1, 0, 0}, "mirrored back");

  struct Bad {
    const char* what;
    const char* text;
  } bad[] = {
      {"face names a missing vertex", "v 0 0 0\nv 1 0 0\nf 1 2 7\n"},
      {"face names a missing normal", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//4\n"},
  };
  for (const Bad& b : bad) {
    // The mesh starts with four vertices while the bad texts define two and three, so a partly
    // stored result can't pass for the old mesh.
    Mesh m = Sample();
    error.clear();
    EXPECT_FALSE(ObjFile::ReadObjText(b.text, m, &error, "obj file x.obj")) << b.what;
    EXPECT_EQ(error.rfind("obj file x.obj: ", 0), 0u) << b.what << ": " << error;
    EXPECT_EQ(m.vertexCount(), 4) << b.what << ": the mesh stays as it was";
  }
  Mesh m;
  EXPECT_FALSE(ObjFile::ReadObj(TempPath("missing.obj"), m, &error));
  EXPECT_NE(error.find("missing.obj"), std::string::npos) << error;
  EXPECT_FALSE(ObjFile::WriteObj("/nonexistent-dir/x.obj", Sample(), &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.obj"), std::string::npos) << error;
}

}  // namespace
