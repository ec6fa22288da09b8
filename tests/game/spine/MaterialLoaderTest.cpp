/*
 * Loads small JSON material files through the asset registry and checks the resulting material or
 * the error text. Each test writes its files into a temporary folder that the fixture makes the
 * asset root, so names such as "Glow.json" resolve there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/AssetPaths.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/scene/AssetRegistry.h"
#include "game/spine/MaterialLoader.h"
#include "tests/engine/services/TempDataDir.h"

namespace {

// Material files written into a temporary assets folder.
class MaterialFiles : public ::testing::Test {
 protected:
  // The registry is emptied first so that no asset loaded earlier can answer for a file of the
  // same name. The old root must be read before it is replaced.
  void SetUp() override {
    RegisterMaterialAssetLoader();
    engine::AssetRegistry::UnloadAll();
    oldRoot_ = engine::AssetPaths::root();
    engine::AssetPaths::SetRoot(dir_.path);
  }
  // The root is shared by the whole process, so later tests depend on its being put back.
  void TearDown() override {
    engine::AssetRegistry::UnloadAll();
    engine::AssetPaths::SetRoot(oldRoot_);
  }
  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be loaded right away.
    std::ofstream(dir_.path + "/" + name) << text;
  }

  glyphroll_test::TempDataDir dir_;
  std::string oldRoot_;
};

}  // namespace

TEST_F(MaterialFiles, ReadsShaderQueueColoursAndFloats) {
  Write("Glow.json", R"({"name": "Glow", "shader": "Additive", "renderQueue": 3,
      "colors": {"_Color": "#FF8000", "_EmissionColor": [0, 0.5, 1, 0.25]}, "floats": {"_Glossiness": 0.5}})");
  engine::FileError err;
  auto m = engine::AssetRegistry::Load<engine::Material>("Glow.json", &err);
  ASSERT_TRUE(m) << err.ToString();
  EXPECT_EQ(m->name, "Glow");
  EXPECT_EQ(m->shader, engine::ShaderKind::Additive);
  EXPECT_EQ(m->renderQueue, 3);
  // Hex channels are divided by 255: FF gives 1, 80 gives 128/255 and 00 gives 0. Without an alpha
  // part, alpha is 1. The array form below is taken as it stands, with its fourth number as alpha.
  EXPECT_EQ(m->GetColor("_Color"), engine::Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
  EXPECT_EQ(m->GetColor("_EmissionColor"), engine::Color(0.0f, 0.5f, 1.0f, 0.25f));
  EXPECT_EQ(m->GetFloat("_Glossiness"), 0.5f);
}

TEST_F(MaterialFiles, BadFilesFailWithTheFileAndTheReason) {
  // The reasons name the field, or the place in the text if parsing itself fails. Column 32 is the
  // last digit of 1e999, and column 10 is one past the nine characters of the cut-off object.
  // 1e300 does parse as a number, so it is refused at the field.
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {R"({"shader": "Shiny"})", "field \"shader\": expected \"Lit\""},
      {R"({"colour": {}})", "unknown key \"colour\""},
      {R"({"colors": {"_Color": [1, 0]}})", "field \"colors._Color\""},
      {R"({"floats": {"_Glossiness": "high"}})", "field \"floats._Glossiness\""},
      {R"({"floats": {"_Glossiness": 1e999}})", "line 1, column 32: number overflow"},
      {R"({"renderQueue": 1e300})", "field \"renderQueue\""},
      {R"([1, 2, 3])", "expected an object"},
      {R"({"name": )", "line 1, column 10: syntax error"},
  };
  for (const Case& c : cases) {
    // All cases share one file name, so the registry is emptied before the text changes.
    engine::AssetRegistry::UnloadAll();
    Write("Bad.json", c.text);
    engine::FileError err;
    EXPECT_FALSE(engine::AssetRegistry::Load<engine::Material>("Bad.json", &err)) << c.text;
    EXPECT_EQ(err.file, "Bad.json");
    EXPECT_NE(err.ToString().find(c.reason), std::string::npos)
        << c.text << " -> " << err.ToString();
  }
}
