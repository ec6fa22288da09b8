// Pointer events through the real input path: drags, exits, clicks, who is on top.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using uitest::Received;
using uitest::Recorder;
using uitest::UiWorld;

namespace {

using Names = std::vector<std::string>;

// Shared setup for the pointer tests. The fixture adds one recording panel to the UI world, so
// each test can compare the exact order of events the panel got. Positions passed to Mouse are
// screen pixels, while Panel takes design units, and at the scale used here one pixel is two
// units.
class EventSystemTest : public UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    // The drawing panel: 800 × 800 design units centred at (540, 960), i.e. pixels 70..470 ×
    // 280..680.
    panel = Panel("DrawingPanel", {540, 960}, {800, 800});
    // The recorder sits on the panel's own object, so it hears what the panel is sent directly as
    // well as the enter and exit that come from its children.
    recorder = panel->gameObject()->AddComponent<Recorder>();
  }
  RectTransform* panel = nullptr;
  Recorder* recorder = nullptr;
};

// The two early moves bracket the drag threshold: sqrt(9 + 4) is about 3.6 px and must stay a
// press, sqrt(36 + 16) is about 7.2 px and must start a drag. The step that crosses it sends both
// "begin" and the first "drag".
TEST_F(EventSystemTest, DragAcrossThePanelBeginsAfterTheThresholdAndEndsAtTheRelease) {
  Mouse({200, 400}, true);
  Mouse({203, 402}, true);  // 3.6 px: still a press
  EXPECT_EQ(recorder->names(), (Names{"enter", "down"}));
  Mouse({206, 404}, true);  // 7.2 px from the press
  Mouse({250, 430}, true);
  Mouse({250, 430}, true);  // no movement, no drag event
  // The release also moves the pointer by 10 px on each axis, yet no third "drag" is expected. The
  // new position arrives with "end" instead.
  Mouse({260, 440}, false);
  EXPECT_EQ(recorder->names(),
            (Names{"enter", "down", "begin", "drag", "drag", "up", "click", "end"}))
      << "released on the object that took the press and the drag: still a click";

  const Received* begin = recorder->first("begin");
  ASSERT_NE(begin, nullptr);
  EXPECT_TRUE(begin->pressPosition.ExactlyEquals({200, 400}))
      << "the press is where the drag starts";
  EXPECT_TRUE(begin->position.ExactlyEquals({206, 404}));
  EXPECT_EQ(begin->button, PointerEventData::InputButton::Left);
  // Index 4 is the second "drag", after enter, down, begin and the first drag. Its delta counts
  // from the previous event's position, not from the press: (250, 430) - (206, 404) = (44, 26).
  const Received& second = recorder->events[4];
  EXPECT_TRUE(second.position.ExactlyEquals({250, 430}));
  EXPECT_TRUE(second.delta.ExactlyEquals({44, 26}));
  EXPECT_TRUE(second.pressPosition.ExactlyEquals({200, 400}));
  const Received* end = recorder->first("end");
  EXPECT_TRUE(end->position.ExactlyEquals({260, 440}));
}

// The order within one step matters here: the step that carries the pointer over the edge sends
// "exit" before its "drag". Releasing outside still ends the drag on the panel, without a second
// "exit".
TEST_F(EventSystemTest, LeavingThePanelSendsExitWhileTheDragGoesOn) {
  Mouse({400, 500}, true);
  Mouse({460, 500}, true);
  Mouse({500, 500}, true);  // past the right edge (470)
  EXPECT_EQ(recorder->names(), (Names{"enter", "down", "begin", "drag", "exit", "drag"}))
      << "the drag follows the pointer off the panel";
  EXPECT_TRUE(recorder->events[4].position.ExactlyEquals({500, 500}));
  Mouse({520, 500}, false);
  EXPECT_EQ(recorder->count("end"), 1);
  EXPECT_EQ(recorder->count("exit"), 1);
  // With the button up and the pointer inside again, a fresh "enter" is due. The count of 2 shows
  // that the earlier exit really cleared the hover state.
  Mouse({300, 500}, false);  // a hovering mouse comes back in
  EXPECT_EQ(recorder->count("enter"), 2);
}

TEST_F(EventSystemTest, ALiftedFingerLeavesThePanel) {
  // As the backend feeds a primary finger: pointer position, button 0, and the touch list.
  auto finger = [&](Vector2 p, TouchPhase phase) {
    // The button is fed only on Began and Ended, so it stays held through Moved. The touch list is
    // filled for one Step and emptied afterwards, so a later Step that has no finger call sees no
    // touch.
    Input::FeedPointerPosition(p);
    if (phase == TouchPhase::Began) Input::FeedMouseButton(0, true);
    if (phase == TouchPhase::Ended) Input::FeedMouseButton(0, false);
    Input::SetTouches({Touch{0, p, phase}});
    Step();
    Input::SetTouches({});
  };
  finger({200, 400}, TouchPhase::Began);
  finger({260, 400}, TouchPhase::Moved);
  finger({260, 400}, TouchPhase::Ended);
  // Unlike a mouse, the finger gets its "exit" in the same step as the release, after "end".
  EXPECT_EQ(recorder->names(),
            (Names{"enter", "down", "begin", "drag", "up", "click", "end", "exit"}));
  // The last fed position, (260, 400), is still inside the panel. These idle steps would produce a
  // second "enter" if that position were taken for a hovering mouse.
  Step();
  Step();
  EXPECT_EQ(recorder->count("enter"), 1) << "a lifted finger does not hover";
}

// Pointer id -2 stands for the right button. Each injected state is followed by its own Step, so
// that press, 40 px move and release are handled as separate frames.
TEST_F(EventSystemTest, TheSecondMouseButtonIsReportedAsSuch) {
  Mouse({200, 400}, false);
  EventSystem::InjectPointer(-2, {200, 400}, true);
  Step();
  EventSystem::InjectPointer(-2, {240, 400}, true);
  Step();
  EventSystem::InjectPointer(-2, {240, 400}, false);
  Step();
  ASSERT_EQ(recorder->names(), (Names{"enter", "down", "begin", "drag", "up", "click", "end"}));
  // The loop starts at 1 because event 0 is the "enter" caused by the plain mouse hover above,
  // which does not belong to pointer -2.
  for (size_t i = 1; i < recorder->events.size(); ++i) {
    EXPECT_EQ(recorder->events[i].button, PointerEventData::InputButton::Right)
        << recorder->events[i].what;
    EXPECT_EQ(recorder->events[i].pointerId, -2);
  }
}

TEST_F(EventSystemTest, ClicksReachOnlyTheButtonUnderThePointer) {
  // Centres are design units. First at (300, 300) covers pixels 75..225 × 120..180 and Second
  // covers 325..475 × 120..180, so they do not overlap and both lie below the drawing panel, which
  // starts at y = 280.
  auto makeButton = [&](const char* name, Vector2 centre) {
    RectTransform* rt = Panel(name, centre, {300, 120});
    return rt->gameObject()->AddComponent<Button>();
  };
  Button* first = makeButton("First", {300, 300});
  Button* second = makeButton("Second", {800, 300});
  int a = 0, b = 0;
  // The first argument is the key a listener is later removed by. The address of the counter
  // serves as a distinct key for each button.
  first->onClick.Add(&a, [&] { ++a; });
  second->onClick.Add(&b, [&] { ++b; });
  Mouse({400, 150}, true);  // design (800, 300) is pixel (400, 150)
  Mouse({400, 150}, false);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);

  second->onClick.Remove(&b);
  Mouse({400, 150}, true);
  Mouse({400, 150}, false);
  EXPECT_EQ(b, 1) << "a listener removed at run time hears nothing";

  // A click needs press and release on the same button. Only the first counter is checked, because
  // the second button has no listener any more.
  Mouse({150, 150}, true);  // press on the first, release on the second: no click
  Mouse({400, 150}, false);
  EXPECT_EQ(a, 0);
  first->SetInteractable(false);
  Mouse({150, 150}, true);
  Mouse({150, 150}, false);
  EXPECT_EQ(a, 0) << "not interactable";
}

// The point lies in both children: Under covers x pixels 170..370 and Over 220..420. Clicks go to
// a single object, whereas "enter" also reaches the ancestors of the object hit.
TEST_F(EventSystemTest, TheTopmostElementTakesTheEvent) {
  // Inside the drawing panel, two overlapping children; the later sibling is on top.
  RectTransform* under = Panel("Under", {400, 400}, {400, 400}, panel->transform());
  RectTransform* over = Panel("Over", {500, 400}, {400, 400}, panel->transform());
  auto* underRec = under->gameObject()->AddComponent<Recorder>();
  auto* overRec = over->gameObject()->AddComponent<Recorder>();
  // Child (500, 400) from the panel's lower-left corner (140, 560 design) is pixel (320, 480).
  Mouse({320, 480}, true);
  Mouse({320, 480}, false);
  EXPECT_EQ(overRec->count("click"), 1);
  EXPECT_EQ(underRec->count("click"), 0);
  EXPECT_EQ(recorder->count("click"), 0) << "the parent does not get what its child took";
  EXPECT_EQ(recorder->count("enter"), 1) << "but it is entered on the way";

  struct Case {
    const char* why;
    std::function<void()> change;
    Recorder* expected;
  };
  // The cases build on each other and must run in this order. Once Over lets the pointer through,
  // Under is hit; once Under does too, the panel behind them is hit; once the panel is inactive,
  // its children go with it and nobody is hit.
  const Case cases[] = {
      {"a graphic that is no raycast target lets the pointer through",
       [&] { over->gameObject()->GetComponent<Image>()->raycastTarget = false; }, underRec},
      {"a canvas group that blocks no raycasts lets it through",
       [&] { under->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, recorder},
      {"an inactive object is not hit", [&] { panel->gameObject()->SetActive(false); }, nullptr},
  };
  for (const Case& c : cases) {
    c.change();
    // Earlier events are dropped before each case, so the counts below belong to this click alone.
    for (Recorder* r : {underRec, overRec, recorder}) r->events.clear();
    Mouse({320, 480}, true);
    Mouse({320, 480}, false);
    for (Recorder* r : {underRec, overRec, recorder})
      EXPECT_EQ(r->count("click"), r == c.expected ? 1 : 0) << c.why;
  }
}

// The popup is created after the fixture's canvas and its cover fills the whole screen, so
// creation order alone would put it on top. Only the sorting orders, 5 against 10 and later 20
// against 10, decide who gets the click.
TEST_F(EventSystemTest, AHigherSortingOrderCanvasIsOnTop) {
  GameObject* go = Create("Popup");
  auto* popup = go->AddComponent<Canvas>();
  go->AddComponent<CanvasScaler>();
  popup->sortingOrder = 5;
  canvas->sortingOrder = 10;
  RectTransform* cover = RectTransform::Create("Cover", popup->rectTransform()->transform());
  cover->Stretch();
  cover->gameObject()->AddComponent<Image>();
  auto* coverRec = cover->gameObject()->AddComponent<Recorder>();
  Mouse({200, 400}, true);
  Mouse({200, 400}, false);
  EXPECT_EQ(recorder->count("click"), 1) << "sorting order 10 is above 5, whatever came first";
  EXPECT_EQ(coverRec->count("click"), 0);
  popup->sortingOrder = 20;
  Mouse({200, 400}, true);
  Mouse({200, 400}, false);
  EXPECT_EQ(coverRec->count("click"), 1);
  EXPECT_EQ(recorder->count("click"), 1);
  EXPECT_EQ(recorder->count("exit"), 1) << "covered: the pointer left the panel";
}

TEST_F(EventSystemTest, AHandlerThatDestroysItsObjectLeavesLaterGesturesIntact) {
  struct Destroyer : Behaviour, IPointerDownHandler {
    void OnPointerDown(PointerEventData&) override { Object::DestroyImmediate(gameObject()); }
  };
  RectTransform* doomed = Panel("Doomed", {400, 400}, {200, 200}, panel->transform());
  doomed->gameObject()->AddComponent<Destroyer>();
  Mouse({270, 480}, true);
  Mouse({290, 480}, true);
  Mouse({290, 480}, false);
  EXPECT_EQ(recorder->count("begin"), 0) << "the gesture died with the object it pressed";
  // The same movement again, now with nothing above the panel: it must behave as an ordinary drag
  // with one begin and one end.
  Mouse({270, 480}, true);
  Mouse({290, 480}, true);
  Mouse({290, 480}, false);
  EXPECT_EQ(recorder->count("begin"), 1);
  EXPECT_EQ(recorder->count("end"), 1);
}

// Reset is called while the button is held. A new "down" in the rebuilt scene is therefore only
// possible if the old press was forgotten.
TEST_F(EventSystemTest, ARuntimeResetForgetsPointersAndTheHookComesBack) {
  Mouse({200, 400}, true);
  Runtime::Instance().Reset();
  // Everything SetUp built belongs to the world before the reset, so the scene, screen size,
  // canvas and panel are made again by hand. The members panel and recorder must not be used from
  // here on.
  scene = SceneManager::CreateScene("Again");
  Input::SetScreenSize({540, 960});
  GameObject* go = Create("Canvas");
  go->AddComponent<Canvas>();
  go->AddComponent<CanvasScaler>();
  RectTransform* p = RectTransform::Create("Panel", go->transform());
  p->SetSizeDelta({800, 800});
  p->gameObject()->AddComponent<Image>();
  auto* rec = p->gameObject()->AddComponent<Recorder>();
  Mouse({270, 480}, true);
  Mouse({270, 480}, false);
  EXPECT_EQ(rec->names(), (Names{"enter", "down", "up", "click"}));
}

}  // namespace
