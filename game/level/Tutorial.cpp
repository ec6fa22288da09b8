#include "game/level/Tutorial.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/spine/EventManager.h"
#include "game/spine/GameManager.h"

namespace {
constexpr float kStartDelay = 1.2f;    // seconds of play before the balls are held
constexpr float kHighlightLow = 0.0f;  // highlight pulse: alpha 0 and back to 0.4, 1 s each
constexpr float kHighlightHigh = 0.4f;
constexpr float kHighlightStep = 1.0f;
constexpr float kArrowLarge = 0.6f;  // arrow pulse: scale 0.6 and back to 0.5, 0.5 s each
constexpr float kArrowSmall = 0.5f;
constexpr float kArrowStep = 0.5f;
}  // namespace

void Tutorial::OnEnable() {
  Subscribe(EventManager::Instance().EventOf(GameEventType::BALL_DESTROYED),
            &Tutorial::BallDestroyed);
}

void Tutorial::Start() {
  GameManager* manager = GameManager::Instance();
  if (manager && !manager->progress.isTutorialShown) StartCoroutine(TutorialRoutine());
}

engine::Coroutine Tutorial::TutorialRoutine() {
  using engine::Sequence;
  using engine::Tween;
  if (engine::Image* image = highlight.get())
    Sequence::Create()
        .Append(Tween::Fade(image, kHighlightLow, kHighlightStep))
        .Append(Tween::Fade(image, kHighlightHigh, kHighlightStep))
        .SetLoops(-1);

  co_await engine::WaitForSeconds{kStartDelay};

  auto& bus = EventManager::Instance();
  bus.TriggerEvent(GameEventType::PAUSE_BALLS);
  bus.TriggerEvent(GameEventType::TUTORIAL_STARTED);
  // Saved at the manager's next save point.
  if (GameManager* manager = GameManager::Instance()) manager->progress.isTutorialShown = true;

  // The arrow rides on the leading ball. Without a ball (a scene that deals none) there is
  // nothing to point at, and the panel alone explains what to do.
  engine::Transform* container = ballContainer ? ballContainer->transform() : nullptr;
  if (arrowTemplate && container && container->childCount() > 0) {
    arrowObject = engine::Instantiate(arrowTemplate, container->GetChild(0));
    if (engine::GameObject* arrow = arrowObject.get())
      Sequence::Create()
          .Append(Tween::Scale(arrow->transform(), kArrowLarge, kArrowStep))
          .Append(Tween::Scale(arrow->transform(), kArrowSmall, kArrowStep))
          .SetLoops(-1);
  }
  if (panel) panel->SetActive(true);
}

void Tutorial::BallDestroyed() {
  if (!panel || !panel->activeSelf()) return;
  if (GameManager* manager = GameManager::Instance()) manager->progress.isTutorialShown = true;
  panel->SetActive(false);
  if (arrowObject) engine::Object::Destroy(arrowObject.get());
  EventManager::Instance().TriggerEvent(GameEventType::UNPAUSE_BALLS);
}
