#include "game/level/MoveBalls.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "game/level/GameplayUI.h"
#include "game/level/GlyphBall.h"
#include "game/level/GlyphDestroyer.h"
#include "game/level/LevelRandom.h"
#include "game/level/WizardController.h"
#include "game/spine/EventManager.h"
#include "game/spine/GameManager.h"
#include "splines/DistanceDataClass.h"
#include "splines/SplineCreationClass.h"

using engine::Ref;
using engine::Transform;
using engine::Vector3;
using Orvane::GlyphRecognition::GlyphPtr;

namespace {
constexpr int kTrackBranch = 0;
constexpr float kLossMargin = 1.0f;  // the level is lost this close to the track's end
// Balls rolling together drift apart by float rounding; only a gap wider than this share of
// ballRadius (a destroyed ball's) halts the balls ahead.
constexpr float kGapSlack = 1.01f;
}  // namespace

void MoveBalls::OnEnable() {
  Subscribe(GlyphDestroyer::OnGlyphRecognized, &MoveBalls::TryMatch);
  Subscribe(WizardController::OnGlyphHit, &MoveBalls::DestroyGlyph);
  auto& bus = EventManager::Instance();
  Subscribe(bus.EventOf(GameEventType::PAUSE_BALLS), &MoveBalls::PauseBalls);
  Subscribe(bus.EventOf(GameEventType::UNPAUSE_BALLS), &MoveBalls::UnpauseBalls);
}

Tarnwick::Branch* MoveBalls::Track() const {
  Tarnwick::Bendara* owner = spline.get();
  return owner ? owner->BendaraData.DictBranches.Find(kTrackBranch) : nullptr;
}

bool MoveBalls::TrackUsable() const {
  const Tarnwick::Branch* track = Track();
  return track && track->Vertices.size() >= 2 &&
         track->VerticesDistance.size() == track->Vertices.size();
}

void MoveBalls::Start() {
  GameManager* manager = GameManager::Instance();
  if (manager) LevelRandom::Shared().Seed(static_cast<std::uint64_t>(manager->currentLevel));
  gameplayUI = engine::FindObjectOfType<GameplayUI>();

  ballList.clear();
  ballsDestroyed = 0;
  // The spline samples its branches when it starts; if it starts after us, sample the track now
  // (the same sampling, so its own pass changes nothing).
  if (Tarnwick::Branch* track = Track(); track && track->Vertices.size() < 2)
    Tarnwick::SplineCreationClass::UpdateBranch(spline->BendaraData, kTrackBranch);

  if (TrackUsable()) {
    DealBall();
  } else {
    engine::Log::Error(
        "game",
        "MoveBalls on '" + gameObject()->name +
            "': the spline has no track (branch 0 with at least two vertices); no ball is dealt");
  }
  ballsSpawnedTotal = 1;
  const Tarnwick::Branch* track = Track();
  maxDistance = track ? track->Length : 0.0f;

  if (manager) manager->LevelFinishedLoading();
}

void MoveBalls::Update() {
  if (gameOver || pause || !TrackUsable()) return;
  maxDistance = Track()->Length;  // a track read again from a file may have a new length
  if (!ballList.empty()) MoveAllBallsAlongPath();
  if (!gameOver && ballsSpawnedTotal < ballCount) CreateNewBall();
}

void MoveBalls::CreateNewBall() {
  GlyphBall* last = ballList.empty() ? nullptr : ballList.back().get();
  if (last && last->distance < ballRadius) return;
  const float overshoot = last ? last->distance - ballRadius : 0.0f;
  DealBall();
  ++ballsSpawnedTotal;
  // A last ball that passed ballRadius inside this frame did so some time ago; the new ball has
  // rolled since then. Dealt at 0 instead, it would open a gap wider than ballRadius that halts
  // the balls ahead for a frame, so long frames would slow the whole chain down. (A last ball
  // farther on, past a gap, is waited for as always.)
  GlyphBall* dealt = ballList.empty() ? nullptr : ballList.back().get();
  if (!dealt || dealt == last || overshoot <= 0 ||
      overshoot > pathSpeed * engine::Time::deltaTime())
    return;
  dealt->distance = overshoot;
}

void MoveBalls::DealBall() {
  using Orvane::GlyphRecognition::GlyphSet;
  const Tarnwick::Branch& track = *Track();
  Vector3 start = track.Vertices.front();
  if (auto first = track.FirstNode(); first && first->Point) start = first->Point->position();
  Transform* parent = ballsContainer ? ballsContainer->transform() : nullptr;

  // One draw per dealt ball, whatever happens next, so the sequence depends on the level only.
  GlyphSet* set = glyphSet.get();
  int count = set ? set->Length() : 0;
  int r = LevelRandom::Shared().Range(0, count - 1);
  GlyphPtr glyph = count > 0 ? set->glyphs[static_cast<size_t>(r)] : nullptr;

  engine::GameObject* copy =
      glyphBall ? engine::Instantiate(glyphBall, start, engine::Quaternion::identity(), parent)
                : nullptr;
  GlyphBall* ball = copy ? copy->GetComponent<GlyphBall>() : nullptr;
  if (!ball) {
    engine::Log::Error(
        "game", "MoveBalls on '" + gameObject()->name + "': the ball template has no GlyphBall");
    if (copy) engine::Object::Destroy(copy);
    return;
  }
  if (!glyph)
    engine::Log::Error("game", "MoveBalls on '" + gameObject()->name + "': no glyph to deal");
  ball->InitializeGlyphBall(glyph);
  ballList.push_back(ball);
}

void MoveBalls::MoveAllBallsAlongPath() {
  // Balls destroyed by anything but a hit (a scene being torn down) leave the chain quietly.
  ballList.erase(
      std::remove_if(ballList.begin(), ballList.end(), [](const Ref<GlyphBall>& b) { return !b; }),
      ballList.end());
  if (ballList.empty()) return;

  // Lost once the leader is within 1 of the end. Measured one-sided, so a leader that overshoots
  // the end in one long frame loses as well instead of resting on the last vertex for ever.
  float lead = ballList.front()->distance;
  if (maxDistance - lead < kLossMargin) {
    gameOver = true;
    EventManager::Instance().TriggerEvent(GameEventType::PLAYER_FAILED);
    return;
  }

  // Only the balls behind the last gap wider than ballRadius move; the ones ahead wait for it
  // to close.
  size_t k = 0;
  for (size_t i = 1; i < ballList.size(); ++i)
    if (ballList[i - 1]->distance - ballList[i]->distance > ballRadius * kGapSlack) k = i;
  for (size_t i = k; i < ballList.size(); ++i) MoveGlyphBall(*ballList[i]);

  if (wizard) wizard->LookAt(ballList.front()->transform()->position());
}

Vector3 MoveBalls::PositionAtDistance(const Tarnwick::Branch& branch, float d) {
  return Tarnwick::DistanceDataClass::DataExtraction(branch, d).Position;
}

void MoveBalls::MoveGlyphBall(GlyphBall& ball) {
  // The ball shows where it was at the start of the frame, then advances.
  ball.transform()->SetPosition(PositionAtDistance(*Track(), ball.distance));
  ball.distance += pathSpeed * engine::Time::deltaTime();
}

void MoveBalls::TryMatch(const GlyphPtr& glyph) {
  std::vector<Ref<Transform>> targets;
  if (glyph) {
    Transform* removed = removedBallsContainer ? removedBallsContainer->transform() : nullptr;
    for (const Ref<GlyphBall>& ref : ballList) {
      GlyphBall* ball = ref.get();
      if (!ball || !ball->targetGlyph) continue;
      // The recognised name must contain the ball's: "MGlyph2" targets the balls of "MGlyph" too.
      if (glyph->name.find(ball->targetGlyph->name) == std::string::npos) continue;
      ball->transform()->SetParent(removed, true);
      targets.push_back(ball->transform());
    }
  }
  hasTargets = !targets.empty();
  if (hasTargets && wizard) wizard->HitTargets(targets);
}

void MoveBalls::DestroyGlyph(GlyphBall* g) {
  auto it = std::find_if(ballList.begin(), ballList.end(),
                         [g](const Ref<GlyphBall>& b) { return b.get() == g; });
  if (!g || it == ballList.end()) return;
  ballList.erase(it);
  g->DestroyBall();
  engine::Object::Destroy(g->gameObject());

  ++ballsDestroyed;
  float progress =
      ballCount > 0 ? static_cast<float>(ballsDestroyed) / static_cast<float>(ballCount) : 1.0f;
  if (gameplayUI) gameplayUI->SetProgressBar(progress);
  EventManager::Instance().TriggerEvent(GameEventType::BALL_DESTROYED);
  // A projectile landing after the level was lost must not win it as well.
  if (ballList.empty() && ballsSpawnedTotal >= ballCount && !gameOver)
    EventManager::Instance().TriggerEvent(GameEventType::PLAYER_WON);
}
