/*
 * Plays by queueing pointer steps and feeding them to the event system one per frame. Update picks
 * the next action once plan_ is empty: a button on the win or loss screen first, otherwise a
 * drawing of the leading ball's glyph. FeedInput, hooked to the input phase while the bot is
 * enabled, plays the queue. wait_ paces both kinds of action and restarts when one is planned.
 * PlanDrawing and LeadingBall are static and keep no state, so HumanPlayer uses them as well.
 */
#include "AutoplayBot.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/level/GlyphBall.h"
#include "game/level/LossUI.h"
#include "game/level/MoveBalls.h"
#include "game/level/WinUI.h"
#include "glyphs/drawing/GlyphDrawInput.h"

using engine::Vector2;
using Orvane::GlyphRecognition::Glyph;
using Orvane::GlyphRecognition::GlyphDrawInput;

// The hook holds this, so it must be gone before the bot is; OnDisable removes it by the same
// phase and key.
void AutoplayBot::OnEnable() {
  engine::Runtime::Instance().AddHook(engine::Runtime::Phase::PollInput, this,
                                      [this] { FeedInput(); });
}

void AutoplayBot::OnDisable() {
  engine::Runtime::Instance().RemoveHook(engine::Runtime::Phase::PollInput, this);
}

void AutoplayBot::FeedInput() {
  if (plan_.empty()) return;
  Step s = plan_.front();
  plan_.pop_front();
  engine::EventSystem::InjectPointer(-1, s.position, s.down);
}

// Needs unitsPerFrame above zero, or the walk along a segment would not end. All chance comes from
// the caller's rng, so the same seed and arguments give the same path.
std::deque<AutoplayBot::Step> AutoplayBot::PlanDrawing(const Glyph& glyph, Vector2 center,
                                                       Vector2 unit, float unitsPerFrame,
                                                       std::mt19937& rng) {
  std::uniform_real_distribution<float> u01(0.0f, 1.0f);
  std::normal_distribution<float> shake(0.0f, 0.006f);
  // One hand-drawn take: a little smaller than the square, slightly turned and off centre.
  const float scale = 0.8f + 0.1f * u01(rng);
  const float angle = (u01(rng) - 0.5f) * 0.16f;  // about ±4.5 degrees
  const Vector2 offset{(u01(rng) - 0.5f) * 0.06f, (u01(rng) - 0.5f) * 0.06f};
  const float ca = std::cos(angle), sa = std::sin(angle);
  // Turns, scales and shifts a glyph point, then maps it to pixels. With no turn, shift or shake,
  // a scale of 0.85, unit.x 400 and center.x 360, x = 0.5 becomes 360 + 0.425 * 400 = 530. Each
  // call draws a new shake, so a repeated point lands slightly elsewhere.
  auto toScreen = [&](Vector2 p) {
    Vector2 q{p.x * ca - p.y * sa, p.x * sa + p.y * ca};
    q = q * scale + offset + Vector2{shake(rng), shake(rng)};
    return Vector2{center.x + q.x * unit.x, center.y + q.y * unit.y};
  };
  std::deque<Step> plan;
  for (int s = 0; s < glyph.Length(); ++s) {
    const auto& pts = glyph[s]->points;
    if (pts.size() < 2) continue;
    plan.push_back({toScreen(pts.front()), true});
    // Walk the polyline at finger speed: one pointer position per frame.
    float carry = 0;
    // carry takes the unfinished part of a step over the corner, so the speed stays even. With
    // segments of 0.10 and steps of 0.04, the first yields 0, 0.04 and 0.08 and the second starts
    // at 0.02. A segment of zero length skips the loop and its division.
    for (size_t i = 1; i < pts.size(); ++i) {
      Vector2 a = pts[i - 1], b = pts[i];
      float len = Vector2::Distance(a, b);
      float t = carry;
      while (t < len) {
        plan.push_back({toScreen(Vector2::LerpUnclamped(a, b, t / len)), true});
        t += unitsPerFrame;
      }
      carry = t - len;
    }
    // The walk stops short of the last point, so the end is added before the pointer lifts.
    plan.push_back({toScreen(pts.back()), true});
    plan.push_back({toScreen(pts.back()), false});
    plan.push_back({toScreen(pts.back()), false});  // a beat between strokes
  }
  return plan;
}

// True means the screen has the bot's attention, even while it still waits to press, so Update
// goes no further and does not draw underneath. False means there is nothing to press.
bool AutoplayBot::PressButtonOf(engine::GameObject* panel, engine::GameObject* button) {
  if (!panel || !panel->activeInHierarchy() || !button || !button->activeInHierarchy())
    return false;
  const engine::Rect rect = engine::RectTransformUtility::ScreenRect(button);
  if (rect.width <= 0 || rect.height <= 0) return false;
  if (wait_ < buttonDelay) return true;  // the screen is up: look at it for a moment
  Vector2 c = rect.center();
  // Hover, two frames down, two frames up: the press and release fall in different frames.
  plan_ = {{c, false}, {c, true}, {c, true}, {c, false}, {c, false}};
  ++buttonPresses;
  wait_ = 0;
  return true;
}

// Goes by the order of ballList, whose front is the leading end. Without a container the parent
// test is skipped and the first ball with a glyph is returned.
GlyphBall* AutoplayBot::LeadingBall() {
  auto* chain = engine::FindObjectOfType<MoveBalls>();
  if (!chain || chain->gameOver) return nullptr;
  for (const auto& ref : chain->ballList) {
    GlyphBall* ball = ref.get();
    if (!ball || !ball->GetGlyph()) continue;
    // Balls already targeted have left the chain's container.
    engine::Transform* parent = ball->transform()->parent();
    if (chain->ballsContainer && parent != chain->ballsContainer->transform()) continue;
    return ball;
  }
  return nullptr;
}

void AutoplayBot::Update() {
  // Unscaled, so the bot still gets to a button when the game's time scale is zero.
  wait_ += engine::Time::unscaledDeltaTime();
  if (!plan_.empty()) return;

  if (auto* win = engine::FindObjectOfType<WinUI>(true))
    if (win->panel && win->nextBtn && PressButtonOf(win->panel.get(), win->nextBtn->gameObject()))
      return;
  if (auto* loss = engine::FindObjectOfType<LossUI>(true))
    if (loss->panel && loss->restartBtn &&
        PressButtonOf(loss->panel.get(), loss->restartBtn->gameObject()))
      return;

  if (wait_ < thinkTime || !drawGlyphs) return;
  GlyphBall* ball = LeadingBall();
  auto* input = engine::FindObjectOfType<GlyphDrawInput>();
  if (!ball || !input) return;
  // A ball just drawn for may still be waiting for its projectile: give it a moment.
  if (ball->GetInstanceID() == lastTarget_) {
    // Adds up over the frames that get this far. After a second with the same ball still leading,
    // it is drawn again.
    sameTargetTime_ += engine::Time::unscaledDeltaTime();
    if (sameTargetTime_ < 1.0f) return;
  }
  const engine::Rect panel = engine::RectTransformUtility::ScreenRect(input->gameObject());
  if (panel.width <= 0 || panel.height <= 0) return;
  Vector2 unit = panel.size() * input->normalizedGlyphSize;
  // One pointer position per frame, so the finger keeps its speed at any frame rate.
  const float frame = engine::Time::unscaledDeltaTime();
  // 2.4 units a second at 1/60 s is 0.04 a frame. A zero frame time falls back to 1/60, since
  // PlanDrawing needs a step above zero.
  float unitsPerFrame = fingerSpeed * (frame > 0 ? frame : 1.0f / 60.0f);
  plan_ = PlanDrawing(*ball->GetGlyph(), panel.center(), unit, unitsPerFrame, rng_);
  ++drawings;
  lastTarget_ = ball->GetInstanceID();
  sameTargetTime_ = 0;
  wait_ = 0;
}
