#pragma once
// The ball chain: runs a level. Deals the level's balls one by one at the track's first node,
// rolls them along the track by distance every frame, loses the level when the leading ball
// comes within 1 of the track's end, hands the balls a recognised glyph targets to the wizard
// and removes a ball when a projectile hits it, winning the level when the last one is gone.
//
// The track is branch 0 of the spline: sampled vertices with cumulative distances. A ball's place
// is one number, its distance; its position is interpolated between the vertices around it.
// ballList runs front to back (index 0 leads) and its distances never increase.
// Depends on: engine/core, engine/scene (templates), splines (Bendara, Branch), glyphs (GlyphSet),
// EventManager, GameManager, GameplayUI, GlyphBall, GlyphDestroyer, WizardController, LevelRandom.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Prefab.h"
#include "glyphs/Glyph.h"
#include "glyphs/GlyphSet.h"
#include "splines/Bendara.h"
#include "splines/Branch.h"

class GameplayUI;
class GlyphBall;
class WizardController;

class MoveBalls : public engine::Behaviour {
 public:
  engine::Ref<Tarnwick::Bendara> spline;           // the level's track (scene)
  engine::Prefab glyphBall;                        // ball template with a GlyphBall (scene)
  float pathSpeed = 1;                             // track distance per second (scene)
  float ballRadius = 1;                            // spacing between balls (scene)
  std::int32_t ballCount = 1;                      // balls of the level (scene)
  engine::Ref<engine::GameObject> ballsContainer;  // parent of the balls on the track (scene)
  engine::Ref<engine::GameObject> removedBallsContainer;     // parent of targeted balls (scene)
  engine::Ref<WizardController> wizard;                      // (scene)
  engine::Ref<Orvane::GlyphRecognition::GlyphSet> glyphSet;  // glyphs this level deals (scene)

  // Whether the last recognised glyph targeted at least one ball. Shared by all levels; the glyph
  // library's drawers read it through HasTargets(), wired in by the game.
  static inline bool hasTargets = false;
  static bool HasTargets() { return hasTargets; }

  // No part of the game changes the score; the win screen shows it.
  std::int32_t TotalScore() const { return 0; }

  std::vector<engine::Ref<GlyphBall>> ballList;  // front to back
  std::int32_t ballsSpawnedTotal = 0;
  std::int32_t ballsDestroyed = 0;
  float maxDistance = 0;
  bool gameOver = false;
  bool pause = false;
  engine::Ref<GameplayUI> gameplayUI;

  void Start() override;
  void Update() override;
  void OnEnable() override;

  // Listener of GlyphDestroyer::OnGlyphRecognized: targets every ball whose glyph name is
  // contained in the recognised name.
  void TryMatch(const Orvane::GlyphRecognition::GlyphPtr& glyph);
  // Listener of WizardController::OnGlyphHit.
  void DestroyGlyph(GlyphBall* g);
  void PauseBalls() { pause = true; }
  void UnpauseBalls() { pause = false; }

  // The track, looked up by key each time: reading a spline file or deleting a branch replaces
  // the branch, so a pointer kept across frames would dangle. None without a spline or branch 0.
  Tarnwick::Branch* Track() const;

  // Where distance `d` lies on the track polyline; past the last vertex it rests on that vertex.
  static engine::Vector3 PositionAtDistance(const Tarnwick::Branch& branch, float d);

  template <class Archive> void Reflect(Archive& a) {
    a("spline", spline);
    a("glyphBall", glyphBall);
    a("pathSpeed", pathSpeed);
    a("ballRadius", ballRadius);
    a("ballCount", ballCount);
    a("ballsContainer", ballsContainer);
    a("removedBallsContainer", removedBallsContainer);
    a("wizard", wizard);
    a("glyphSet", glyphSet);
  }

 private:
  void CreateNewBall();
  void DealBall();
  void MoveAllBallsAlongPath();
  void MoveGlyphBall(GlyphBall& ball);
  bool TrackUsable() const;
};
