#pragma once
// The tutorial of the first level ever played: 1.2 s into the level it holds the balls, shows
// its panel and points an arrow at the leading ball; the first destroyed ball ends it and the
// balls roll again. Runs only with a game manager whose progress says it has not been shown.
// Depends on: engine/core, engine/scene (templates), engine/ui (Image), engine/tween,
// EventManager, GameManager.
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Image.h"

class Tutorial : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> panel;          // (scene)
  engine::Ref<engine::Image> highlight;           // pulsing highlight on the panel (scene)
  engine::Ref<engine::GameObject> ballContainer;  // the ball chain's balls on the track (scene)
  engine::Prefab arrowTemplate;                   // points at the leading ball (scene)
  engine::Ref<engine::GameObject> arrowObject;    // the arrow while it is shown

  void BallDestroyed();

  void Start() override;
  void OnEnable() override;

  template <class Archive> void Reflect(Archive& a) {
    a("panel", panel);
    a("highlight", highlight);
    a("ballContainer", ballContainer);
    a("arrowTemplate", arrowTemplate);
  }

 private:
  engine::Coroutine TutorialRoutine();
};
