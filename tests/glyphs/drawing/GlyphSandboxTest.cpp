// The glyph sandbox scene as the game opens it: loaded from its file, drawn on with the mouse
// through the UI event system, recognised with every method, morphed, and recorded.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "glyphs/GlyphAssets.h"
#include "glyphs/drawing/GlyphComponents.h"
#include "glyphs/drawing/GlyphRecorder.h"
#include "glyphs/drawing/GlyphSandbox.h"
#include "glyphs/drawing/SampleGlyphDrawer.h"
#include "tests/glyphs/drawing/DrawWorld.h"

namespace {

using namespace Orvane::GlyphRecognition;
using engine::Vector2;
namespace fs = std::filesystem;

// SetUp registers the component types before loading, because the scene file refers to them by
// name, and runs one frame before looking objects up. The pointers below belong to the scene and
// are valid only until TearDown.
class GlyphSandboxTest : public HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    // Every UI type and its enumerations by name, as the game registers them.
    engine::RegisterUiComponents();
    RegisterGlyphComponents();
    // Set before the scene loads, so the first frame lays the canvas out for the same screen that
    // MouseDrag's pixel positions refer to.
    engine::Input::SetScreenSize({1280, 720});
    engine::FileError error;
    ASSERT_TRUE(engine::SceneFile::Load("scenes/GlyphSandbox.json", *scene, &error))
        << error.ToString();
    Step();
    input = engine::FindObjectOfType<GlyphDrawInput>();
    ASSERT_NE(input, nullptr);
    result = FindNamed<engine::Text>("Result");
    dropdown = engine::FindObjectOfType<engine::Dropdown>();
    drawer = engine::FindObjectOfType<SampleGlyphDrawer>();
    ASSERT_TRUE(result && dropdown && drawer);
  }
  void TearDown() override {
    // The folder is static, so it is emptied here to keep recording switched off for the next
    // test.
    GlyphRecorder::SetOutputDir({});
    engine::EventSystem::current().Reset();
    HeadlessWorld::TearDown();
  }
  // The search stops at the first object with this name. If that object has no T the result is
  // null, even when a later object of the same name has one.
  template <class T> T* FindNamed(const std::string& name) {
    for (engine::GameObject* go : scene->allObjects())
      if (go->name == name) return go->GetComponent<T>();
    return nullptr;
  }
  // A mouse drag in screen pixels, one frame per 10 pixels.
  void MouseDrag(Vector2 from, Vector2 to) {
    // The added 1 keeps a drag of no length from dividing by zero. The line of DrawHorizontalLine
    // is about 320.2 pixels long, giving 33 steps: 34 frames with the button down, then one for
    // the release.
    int steps = static_cast<int>((to - from).magnitude() / 10) + 1;
    for (int i = 0; i <= steps; ++i) {
      engine::EventSystem::InjectPointer(-1, from + (to - from) * (static_cast<float>(i) / steps),
                                         true);
      Step();
    }
    engine::EventSystem::InjectPointer(-1, to, false);
    Step();
  }
  Vector2 PanelCentre() {
    engine::Vector3 c[4];
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre of the panel.
    input->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  void DrawHorizontalLine() {
    Vector2 c = PanelCentre();
    // The line drops 10 pixels over 320, a tilt of just under 2 degrees, so every method has to
    // accept a drawing that is not an exact copy.
    MouseDrag(c + Vector2{-160, 6}, c + Vector2{160, -4});
  }

  GlyphDrawInput* input = nullptr;
  engine::Text* result = nullptr;
  engine::Dropdown* dropdown = nullptr;
  SampleGlyphDrawer* drawer = nullptr;
};

TEST_F(GlyphSandboxTest, AHorizontalMouseLineIsRecognisedByEveryMethodAndMorphs) {
  ASSERT_TRUE(input->targetGlyphSet);
  EXPECT_EQ(input->targetGlyphSet->Length(), 17);
  ASSERT_EQ(dropdown->options.size(), GlyphSandbox::MethodOptions().size());
  for (int option = 0; option < static_cast<int>(dropdown->options.size()); ++option) {
    SCOPED_TRACE(GlyphSandbox::MethodOptions()[static_cast<size_t>(option)]);
    dropdown->SetValue(option);  // the scene wires the drop-down to the sandbox
    ASSERT_NE(input->method(), nullptr);
    // Every option expects the same name, so the text left by the previous method has to be wiped
    // first.
    result->SetText("-");
    DrawHorizontalLine();
    EXPECT_EQ(result->text(), "Glyph_Horizontal");
    ASSERT_TRUE(input->currentMatch);
    EXPECT_TRUE(input->currentMatch->Valid()) << "cost " << input->currentMatch->cost;
    auto* morph = drawer->targetGlyphGraphic.get();
    EXPECT_FALSE(morph->IsClear()) << "the morph starts at the cast";
    StepFor(1.1f);
    ASSERT_TRUE(morph->strokes());
    // Compares pointers, not points: at the end the graphic must hold the target's own stroke and
    // no longer an interpolated one.
    EXPECT_EQ((*morph->strokes())[0], input->currentMatch->target->strokes[0])
        << "and ends on the glyph";
    StepFor(0.8f);
    EXPECT_TRUE(morph->IsClear()) << "then fades out";
  }
}

TEST_F(GlyphSandboxTest, TheButtonRejudgesAndAScribbleIsNotFound) {
  dropdown->SetValue(2);
  Vector2 c = PanelCentre();
  MouseDrag(c + Vector2{-100, -100}, c + Vector2{100, 100});
  MouseDrag(c + Vector2{100, 100}, c + Vector2{-100, 60});
  // The threshold changes only after both drags, so the earlier casts were judged by the normal
  // one. "Match not found" can therefore come only from the button's new judgement.
  input->overrideThreshold = true;
  input->SetThreshold(0);
  auto* button = engine::FindObjectOfType<engine::Button>();
  ASSERT_NE(button, nullptr);
  GlyphPtr last = input->castedGlyph;
  button->onClick.Invoke();
  EXPECT_EQ(result->text(), "Match not found") << "nothing is within a zero threshold";
  // The same glyph object, by pointer: the button matches the last drawing again and does not
  // build a new one.
  EXPECT_EQ(input->currentMatch->source, last) << "the same drawing, judged again";
}

TEST_F(GlyphSandboxTest, RecorderSavesTheDrawingUnderItsNameOrTheMatchedOne) {
  // The process id keeps parallel runs apart. Anything left under the same id is removed first,
  // because the test later requires that the folder does not exist.
  fs::path dir = fs::temp_directory_path() / ("glyph-recorder-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  auto* recorder = engine::FindObjectOfType<GlyphRecorder>();
  ASSERT_NE(recorder, nullptr);
  // The key is held for one frame and released for another, so calling this twice with the same
  // key gives two separate presses.
  auto ctrl = [&](engine::KeyCode key) {
    engine::Input::FeedKey(engine::KeyCode::LeftControl, true);
    engine::Input::FeedKey(key, true);
    Step();
    engine::Input::FeedKey(key, false);
    engine::Input::FeedKey(engine::KeyCode::LeftControl, false);
    Step();
  };
  DrawHorizontalLine();
  ctrl(engine::KeyCode::S);
  EXPECT_FALSE(fs::exists(dir)) << "off until the program names a folder";
  GlyphRecorder::SetOutputDir(dir);
  // S saves under the recorder's own name, so the second press has to take the suffix _2; M saves
  // under the name of the matched glyph.
  ctrl(engine::KeyCode::S);
  ctrl(engine::KeyCode::S);
  ctrl(engine::KeyCode::M);
  ASSERT_TRUE(fs::exists(dir / "NewGlyph.json"));
  EXPECT_TRUE(fs::exists(dir / "NewGlyph_2.json")) << "nothing is overwritten";
  ASSERT_TRUE(fs::exists(dir / "Glyph_Horizontal.json"));
  GlyphPtr saved = GlyphAssets::LoadGlyph(dir / "Glyph_Horizontal.json");
  EXPECT_EQ(saved->name, "Glyph_Horizontal");
  // Compares contents after a round trip through the file, since the loaded glyph is a new object.
  EXPECT_TRUE(*saved == *input->castedGlyph) << "saved as cast: normalised and resampled";
  std::string error;
  // A name that leads out of the folder is refused: the returned path is empty and the reason is
  // in `error`.
  EXPECT_TRUE(recorder->Save("../escape", error).empty());
  EXPECT_NE(error.find("cannot be used"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
