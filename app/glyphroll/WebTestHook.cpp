// The page's read-only test hook (browser build only): what a test needs to see of the game
// without reading pixels. glyphroll_test_state() returns one JSON object:
//   level      the level being played (from 0), -1 without a game manager
//   state      the manager's state ("LOADING", "GAMEPLAY", ...)
//   ballsLeft  balls of the level not yet destroyed, -1 without a ball chain
//   panel      the drawing panel {x, y, w, h} in canvas pixels from the top-left, if shown
//   unit       canvas pixels per drawing unit {x, y} on that panel
//   glyph      the leading ball's glyph: strokes of [x, y] points in drawing units (y up)
//   frames     frames run so far
//   stored     copies of the data directory to IndexedDB finished so far; storing: one is due
//   sounds     sounds mixed into the page's audio so far (it starts at the first touch)
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "AutoplayBot.h"
#include "engine/backend/WebAudio.h"
#include "engine/backend/WebStorage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/level/GlyphBall.h"
#include "game/level/MoveBalls.h"
#include "game/spine/GameManager.h"
#include "glyphs/drawing/GlyphDrawInput.h"

namespace {

const char* StateName(GameState s) {
  switch (s) {
    case GameState::MAIN_MENU:
      return "MAIN_MENU";
    case GameState::GAMEPLAY:
      return "GAMEPLAY";
    case GameState::ENDGAME:
      return "ENDGAME";
    case GameState::PAUSE:
      return "PAUSE";
    case GameState::FINISH:
      return "FINISH";
    case GameState::FAILED:
      return "FAILED";
    case GameState::LOADING:
      return "LOADING";
    case GameState::TUTORIAL:
      return "TUTORIAL";
  }
  return "?";
}

nlohmann::json TestState() {
  nlohmann::json out;
  GameManager* gm = GameManager::Instance();
  out["level"] = gm ? gm->currentLevel : -1;
  out["state"] = gm ? StateName(gm->currentState) : "";
  auto* chain = engine::FindObjectOfType<MoveBalls>();
  out["ballsLeft"] = chain ? chain->ballCount - chain->ballsDestroyed : -1;
  out["frames"] = engine::Time::frameCount();
  out["stored"] = engine::WebStorage::syncsDone();
  out["storing"] = engine::WebStorage::busy();
  out["sounds"] = engine::WebAudio::soundsPlayed();
  auto* input = engine::FindObjectOfType<Orvane::GlyphRecognition::GlyphDrawInput>();
  const engine::Rect panel =
      input ? engine::RectTransformUtility::ScreenRect(input->gameObject()) : engine::Rect();
  if (input && input->gameObject()->activeInHierarchy() && panel.width > 0 && panel.height > 0) {
    const float screenH = engine::Input::screenSize().y;
    out["panel"] = {
        {"x", panel.x}, {"y", screenH - panel.yMax()}, {"w", panel.width}, {"h", panel.height}};
    out["unit"] = {{"x", panel.width * input->normalizedGlyphSize},
                   {"y", panel.height * input->normalizedGlyphSize}};
  }
  if (GlyphBall* ball = AutoplayBot::LeadingBall()) {
    nlohmann::json strokes = nlohmann::json::array();
    for (int s = 0; s < ball->GetGlyph()->Length(); ++s) {
      nlohmann::json points = nlohmann::json::array();
      for (const engine::Vector2& p : (*ball->GetGlyph())[s]->points) points.push_back({p.x, p.y});
      strokes.push_back(std::move(points));
    }
    out["glyph"] = std::move(strokes);
  }
  return out;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* glyphroll_test_state() {
  static std::string text;
  text = TestState().dump();
  return text.c_str();
}
