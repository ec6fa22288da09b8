#pragma once
// A headless world with a 1280 x 720 screen, an overlay canvas and a 500 x 500 drawing panel in
// its middle carrying a GlyphDrawInput. Drags are injected as the backend feeds the mouse, one
// frame per pointer move, so they reach the draw input through the UI event system.
// With normalizedGlyphSize 0.8 one drawing unit is 400 pixels; the panel spans +-0.625 units.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "glyphs/Glyph.h"
#include "glyphs/GlyphSet.h"
#include "glyphs/drawing/GlyphDrawInput.h"
#include "tests/engine/HeadlessWorld.h"

namespace drawtest {

using namespace Orvane::GlyphRecognition;
using engine::Vector2;

inline StrokePtr MakeStroke(std::vector<Vector2> pts) {
  return std::make_shared<Stroke>(std::move(pts));
}

inline GlyphPtr MakeGlyph(std::string name, std::vector<std::vector<Vector2>> strokes) {
  auto g = std::make_shared<Glyph>(std::move(name));
  for (auto& s : strokes) g->strokes.push_back(MakeStroke(std::move(s)));
  g->Normalize();
  g->Resample(0.05f);
  return g;
}

// One cast as a listener saw it.
struct CastRecord {
  std::string event;  // "static" or "instance"
  int index;
  GlyphMatchPtr match;
};

class DrawWorld : public HeadlessWorld {
 protected:
  static constexpr float kPixelsPerUnit = 400;
  static constexpr Vector2 kCentre{640, 360};

  void SetUp() override {
    HeadlessWorld::SetUp();
    engine::Input::SetScreenSize({1280, 720});
    GameObject* go = Create("Canvas");
    canvas = go->AddComponent<engine::Canvas>();
    panel = engine::RectTransform::Create("DrawPanel", canvas->transform());
    panel->SetSizeDelta({500, 500});
    panel->gameObject()->AddComponent<engine::Image>();
    input = panel->gameObject()->AddComponent<GlyphDrawInput>();
    engine::Canvas::UpdateCanvases();
    GlyphDrawInput::OnGlyphCastEvent.Add(this, [this](int i, GlyphMatchPtr m) {
      casts.push_back({"static", i, m});
    });
    input->OnGlyphCast.Add(this, [this](int i, GlyphMatchPtr m) {
      casts.push_back({"instance", i, m});
    });
  }
  void TearDown() override {
    GlyphDrawInput::OnGlyphCastEvent.Remove(this);
    engine::EventSystem::current().Reset();
    HeadlessWorld::TearDown();
  }

  static Vector2 ToScreen(Vector2 units) { return kCentre + units * kPixelsPerUnit; }
  // One frame with the left button at `units` (down or up).
  void Pointer(Vector2 units, bool down) {
    engine::EventSystem::InjectPointer(-1, ToScreen(units), down);
    Step();
  }
  // Press at the first point, move through the rest, release at the last.
  void Drag(const std::vector<Vector2>& path) {
    for (const Vector2& p : path) Pointer(p, true);
    Pointer(path.back(), false);
  }
  // A set with the given glyphs, kept alive by the fixture, as the draw input's targets.
  GlyphSet* UseTargets(std::vector<GlyphPtr> glyphs) {
    set = std::make_shared<GlyphSet>("Targets", std::move(glyphs));
    input->targetGlyphSet = set.get();
    return set.get();
  }

  engine::Canvas* canvas = nullptr;
  engine::RectTransform* panel = nullptr;
  GlyphDrawInput* input = nullptr;
  GlyphSetPtr set;
  std::vector<CastRecord> casts;
};

}  // namespace drawtest
