// The UI components through scene files: field names, enumeration names, references, events.
#include <gtest/gtest.h>

#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Loads a small menu from JSON text into a headless world, then checks it from three sides: the
// components' fields, the links between objects, and the JSON written back. SetUp registers the UI
// component types before any test body runs, because the text names its components by type string.
// The test puts its own scene into the fixture's `scene`, which Find searches, and clicks through
// Mouse, which runs one frame per call.
class UiSceneFile : public uitest::UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    RegisterUiComponents();
  }
  // The search ends at the first object with this name, so a later namesake that does have a T is
  // not reached.
  template <class T> T* Find(const std::string& name) {
    for (GameObject* go : scene->allObjects())
      if (go->name == name) return go->GetComponent<T>();
    return nullptr;
  }
};

// References point both ways: the Dropdown names object 3, already listed, while the Slider names
// object 7, which comes after it. Fill's anchorMax is 1 here on purpose, to differ from the
// Slider's 0.25.
constexpr const char* kScene = R"({
  "name": "Menu",
  "objects": [
    {"id": 1, "name": "Screen", "components": [
      {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 3},
      {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920]}]},
    {"id": 2, "name": "Panel", "parent": 1, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]},
      {"type": "Image", "color": "#FF8000", "shape": "RoundedRect", "imageType": "Sliced"}]},
    {"id": 3, "name": "Title", "parent": 2, "components": [
      {"type": "RectTransform", "sizeDelta": [600, 120], "anchoredPosition": [0, 300]},
      {"type": "Text", "text": "Level 5 Passed!", "fontSize": 64, "alignment": "MiddleCenter",
       "fontStyle": "Bold", "raycastTarget": false}]},
    {"id": 4, "name": "Choice", "parent": 2, "components": [
      {"type": "RectTransform", "sizeDelta": [400, 80], "anchoredPosition": [0, 600]},
      {"type": "Image"},
      {"type": "Dropdown", "options": [{"text": "One"}, {"text": "Two"}], "value": 1,
       "captionText": {"ref": 3, "component": "Text"}}]},
    {"id": 5, "name": "Open", "parent": 2, "components": [
      {"type": "RectTransform", "sizeDelta": [300, 120]},
      {"type": "Image"},
      {"type": "Button", "onClick": [{"target": {"ref": 4, "component": "Dropdown"}, "method": "Show"}]}]},
    {"id": 6, "name": "Progress", "parent": 2, "components": [
      {"type": "RectTransform", "sizeDelta": [400, 40], "anchoredPosition": [0, -300]},
      {"type": "Slider", "value": 0.25, "fillRect": {"ref": 7, "component": "RectTransform"}}]},
    {"id": 7, "name": "Fill", "parent": 6, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "raycastTarget": false}]}
  ]})";

TEST_F(UiSceneFile, MenuLoadsWithItsFieldsReferencesAndEvents) {
  scene = SceneManager::CreateScene("Menu");
  ASSERT_TRUE(SceneFile::LoadJson(Json::parse(kScene), *scene, "menu"));
  auto* panel = Find<Image>("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->type(), ImageType::Sliced);
  EXPECT_EQ(panel->shape(), SpriteShape::RoundedRect);
  // The green byte of #FF8000 is hex 80, which is 128 of 255.
  EXPECT_FLOAT_EQ(panel->color().g, 128.0f / 255.0f);
  auto* title = Find<Text>("Title");
  EXPECT_EQ(title->alignment(), TextAnchor::MiddleCenter);
  EXPECT_EQ(title->fontStyle(), FontStyle::Bold);
  EXPECT_FALSE(title->raycastTarget);
  // The file gives the title another text; value 1 counts from zero, so the second option replaces
  // it.
  EXPECT_EQ(title->text(), "Two") << "the drop-down shows its chosen option in its caption";
  EXPECT_FLOAT_EQ(Find<Slider>("Progress")->value(), 0.25f);
  // The file stores 1 here, so 0.25 can only come from the slider applying its value to the
  // referenced rectangle.
  EXPECT_FLOAT_EQ(Find<RectTransform>("Fill")->anchorMax().x, 0.25f)
      << "the fill shows the loaded value";

  // The button's wired click opens the drop-down: the panel is 1040 × 1880 design units, so the
  // button sits at the screen's centre.
  auto* dropdown = Find<Dropdown>("Choice");
  // The canvas centre (540, 960) at scale 0.5 is pixel (270, 480). Press and release take a frame
  // each, and the drop-down itself sits 300 pixels higher, so the click reaches it through the
  // button's event.
  Mouse({270, 480}, true);
  Mouse({270, 480}, false);
  EXPECT_TRUE(dropdown->IsExpanded());

  Json saved = SceneFile::ToJson(*scene);
  std::string text = DumpJson(saved);
  // The searched strings include the single space after the colon, so they depend on DumpJson's
  // layout as well as on the enumeration names.
  EXPECT_NE(text.find("\"imageType\": \"Sliced\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"alignment\": \"MiddleCenter\""), std::string::npos);
}

}  // namespace
