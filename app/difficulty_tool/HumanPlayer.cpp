/*
 * Acts as a person at the drawing panel, one pointer position per frame. Update waits out a
 * reaction time on the leading ball, then fills plan_ with a drawing of its glyph or a scribble.
 * FeedInput, hooked into the input phase while the component is enabled, empties plan_ a step at a
 * time, and Update starts nothing new until it is empty. Begin must come first in a play, since it
 * sets the person's habits and seeds the generator behind every random choice.
 */
#include "HumanPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/level/GlyphBall.h"
#include "game/level/MoveBalls.h"
#include "glyphs/Glyph.h"
#include "glyphs/Stroke.h"
#include "glyphs/drawing/GlyphDrawInput.h"

using engine::Vector2;
using Orvane::GlyphRecognition::Glyph;
using Orvane::GlyphRecognition::GlyphDrawInput;
using Orvane::GlyphRecognition::GlyphMatchPtr;
using Orvane::GlyphRecognition::Stroke;

// The order of the draws from rng_ is part of what a seed means: moving or adding one changes
// every play measured with the same seed.
void HumanPlayer::Begin(const PlayerModel& m) {
  model = m;
  rng_.seed(m.seed);
  std::uniform_real_distribution<float> share(m.misdrawMin, m.misdrawMax),
      reaction(m.reactionMin, m.reactionMax), speed(m.speedMin, m.speedMax);
  misdrawShare = share(rng_);
  usualReaction = reaction(rng_);
  usualSpeed = speed(rng_);
  drawings = misdrawn = 0;
  plan_.clear();
  look_ = -1;
  lookedAt_ = 0;
}

// The hook captures this and is keyed by it, so OnDisable has to remove it under the same phase
// and key.
void HumanPlayer::OnEnable() {
  engine::Runtime::Instance().AddHook(engine::Runtime::Phase::PollInput, this,
                                      [this] { FeedInput(); });
}

void HumanPlayer::OnDisable() {
  engine::Runtime::Instance().RemoveHook(engine::Runtime::Phase::PollInput, this);
}

void HumanPlayer::FeedInput() {
  if (plan_.empty()) return;
  Step s = plan_.front();
  plan_.pop_front();
  engine::EventSystem::InjectPointer(-1, s.position, s.down);
}

std::deque<HumanPlayer::Step> HumanPlayer::PlanMisdrawing(GlyphDrawInput& input, Vector2 centre,
                                                          Vector2 unit, float unitsPerFrame) {
  std::uniform_real_distribution<float> coord(-0.45f, 0.45f);
  std::uniform_int_distribution<int> corners(3, 6);
  auto* set = input.targetGlyphSet.get();
  Orvane::GlyphRecognition::MatchingMethod* method = input.method();
  std::deque<Step> plan;
  // The random points are tried until the set's best match costs more than the threshold. If
  // thirty tries all match, the last plan is used; without a set or method the first one is taken.
  for (int attempt = 0; attempt < 30; ++attempt) {
    auto glyph = std::make_shared<Glyph>();
    glyph->name = "misdrawn";
    std::vector<Vector2> points;
    for (int i = corners(rng_); i > 0; --i) points.push_back({coord(rng_), coord(rng_)});
    glyph->strokes.push_back(std::make_shared<Stroke>(points));
    plan = AutoplayBot::PlanDrawing(*glyph, centre, unit, unitsPerFrame, rng_);
    if (!set || !method) break;
    // Judge it as the draw input will: normalised, resampled, the set's best match.
    auto judged = std::make_shared<Glyph>();
    judged->strokes.push_back(std::make_shared<Stroke>(points));
    judged->Normalize();
    judged->Resample(input.sampleDistance);
    GlyphMatchPtr best;
    method->MultiMatch(judged, set->Glyphs(), best);
    if (!best || best->cost > input.Threshold()) break;
  }
  return plan;
}

void HumanPlayer::Update() {
  if (!plan_.empty()) return;
  GlyphBall* ball = AutoplayBot::LeadingBall();
  auto* input = engine::FindObjectOfType<GlyphDrawInput>();
  if (!ball || !input || !input->isActiveAndEnabled()) {
    look_ = -1;
    return;
  }
  // A new ball to draw for, or the same one after a drawing: look at it first.
  if (look_ < 0) {
    std::uniform_real_distribution<float> jitter(-model.reactionJitter, model.reactionJitter);
    // A usual 1.15 s with a jitter of 0.12 s gives 1.27 s, cut to the default maximum of 1.2 s.
    look_ = std::clamp(usualReaction + jitter(rng_), model.reactionMin, model.reactionMax);
    lookedAt_ = ball->GetInstanceID();
  }
  // A frame of zero length leaves look_ above zero, so no drawing is planned with a zero step,
  // which PlanDrawing could not finish.
  look_ -= engine::Time::deltaTime();
  if (look_ > 0) return;
  look_ = -1;
  if (ball->GetInstanceID() != lookedAt_) return;  // the lead changed while looking: look again

  const engine::Rect panel = engine::RectTransformUtility::ScreenRect(input->gameObject());
  if (panel.width <= 0 || panel.height <= 0) return;
  const Vector2 centre = panel.center(), unit = panel.size() * input->normalizedGlyphSize;
  std::uniform_real_distribution<float> jitter(-model.speedJitter, model.speedJitter), u01(0, 1);
  const float speed = std::clamp(usualSpeed * (1 + jitter(rng_)), model.speedMin, model.speedMax);
  // At 2.1 units a second and 1/60 s frames this is 0.035, so a line one unit long takes about 29
  // frames.
  const float unitsPerFrame = speed * engine::Time::deltaTime();
  if (u01(rng_) < misdrawShare) {
    plan_ = PlanMisdrawing(*input, centre, unit, unitsPerFrame);
    ++misdrawn;
  } else {
    plan_ = AutoplayBot::PlanDrawing(*ball->GetGlyph(), centre, unit, unitsPerFrame, rng_);
  }
  ++drawings;
}
