/*
 * Loads small JSON scenes and checks that built-in meshes, component fields and the render section
 * reach the live objects and the global render settings. The fixture registers the render
 * component types before a scene names them, and resets the settings around each test because they
 * are static and would leak into the next one.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/HeadlessWorld.h"

using namespace engine;

namespace {
class RenderScenes : public HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    RegisterRenderComponents();
    RenderSettings::Reset();
  }
  void TearDown() override {
    RenderSettings::Reset();
    HeadlessWorld::TearDown();
  }
  // Returns an empty string on success and the error text otherwise, so a failed expectation
  // prints the reason.
  std::string Load(const char* text) {
    FileError error;
    return SceneFile::LoadJson(Json::parse(text), *scene, "test.json", &error) ? ""
                                                                               : error.ToString();
  }
};
}  // namespace

TEST_F(RenderScenes, BuiltinMeshesAndTheRenderSectionLoadFromAScene) {
  ASSERT_EQ(Load(R"({"objects": [{"id": 1, "name": "Ball", "components": [
                       {"type": "MeshFilter", "mesh": {"asset": "builtin/Sphere"}},
                       {"type": "ParticleSystem", "shape": "Sphere"}]}],
                     "render": {"fog": true, "fogMode": "Exponential", "fogDensity": 0.05,
                                "fogColor": [0.2, 0.3, 0.4], "ambientLight": [0.1, 0.1, 0.1, 1]}})"),
            "");
  auto* filter = FindObjectOfType<MeshFilter>();
  ASSERT_TRUE(filter && filter->sharedMesh());
  EXPECT_GT(filter->sharedMesh()->vertexCount(), 100);
  EXPECT_EQ(FindObjectOfType<ParticleSystem>()->shape, ParticleShape::Sphere);
  EXPECT_TRUE(RenderSettings::fog);
  EXPECT_EQ(RenderSettings::fogMode, FogMode::Exponential);
  EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.05f);
  EXPECT_FLOAT_EQ(RenderSettings::fogColor.b, 0.4f);
}

TEST_F(RenderScenes, ASceneWithoutTheSectionGetsTheDefaultsAndBadValuesAreRefused) {
  // Fog is switched on first, so finding it off afterwards proves that the load restored the
  // default.
  RenderSettings::fog = true;
  ASSERT_EQ(Load(R"({"objects": []})"), "");
  EXPECT_FALSE(RenderSettings::fog);
  // A load that wrongly succeeded would return an empty string, which contains no field name, so
  // this check fails then too.
  EXPECT_NE(Load(R"({"objects": [], "render": {"fogMode": "Thick"}})").find("fogMode"),
            std::string::npos);
  // An unknown key is an error that names the key, not something silently ignored.
  EXPECT_NE(Load(R"({"objects": [], "render": {"fogg": true}})").find("fogg"), std::string::npos);
}
