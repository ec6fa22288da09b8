/*
 * Turns mouse and touch input into handler calls on UI objects, once per frame. Process refreshes
 * the canvas layout, casts the pointers into the canvases, records position and hit in each
 * pointer's event data, updates hover and passes button changes to Press, Release or DragStep. The
 * entries in pointers_ carry a gesture across frames: Press stores the pressed and draggable
 * objects that later steps use. Handlers may destroy objects in the middle of an event, so the
 * code keeps Refs or instance ids and looks again after calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <memory>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
constexpr double kDoubleClickSeconds = 0.3;

// Returns the lowest object that is on both parent chains, which may be a or b itself; null when
// either is missing or they share no root.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* t = a->transform(); t; t = t->parent())
    for (Transform* u = b->transform(); u; u = u->parent())
      if (t == u) return t->gameObject();
  return nullptr;
}
}  // namespace

EventSystem& EventSystem::current() {
  // Never destroyed: the Runtime (a static) drops our hook at exit and that must find us.
  static EventSystem* system = new EventSystem();
  return *system;
}

void EventSystem::EnsureRegistered() {
  EventSystem& es = current();
  if (es.hooked_) return;
  // The hook owns this token: Runtime::Reset drops the hook, the token goes with it, and the
  // pointers of the old world are forgotten; the next enabled canvas registers again.
  struct Token {
    ~Token() {
      EventSystem& s = EventSystem::current();
      s.hooked_ = false;
      s.Reset();
    }
  };
  // Shared ownership lets the hook's callable be copied: the destructor runs only when the last
  // copy is gone.
  auto token = std::make_shared<Token>();
  es.hooked_ = true;
  Runtime::Instance().AddHook(Runtime::Phase::UIEvents, &es,
                              [token] { EventSystem::current().Process(); });
}

void EventSystem::Reset() {
  pointers_.clear();
  lastWasTouch_ = false;
  lastMousePosition_ = {};
}

EventSystem::Pointer& EventSystem::State(int id) {
  // The lookup creates the entry on first use, so a pointer needs no separate registration.
  Pointer& p = pointers_[id];
  p.data.pointerId = id;
  return p;
}

// Null for an id not tracked now; a finger's entry is erased when it lifts, while the mouse
// entries stay until Reset.
const PointerEventData* EventSystem::pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* d = pointer(pointerId);
  return d && d->pointerEnter;
}

void EventSystem::InjectPointer(int pointerId, Vector2 position, bool down) {
  if (pointerId > -1 || pointerId < -3) {
    Log::Warning(
        "ui",
        "InjectPointer takes the mouse pointers -1, -2 and -3; fingers come from the backend");
    return;
  }
  Input::FeedPointerPosition(position);
  // Pointer -1 feeds button 0, -2 button 1 and -3 button 2, the same mapping ProcessPrimary uses.
  Input::FeedMouseButton(-1 - pointerId, down);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) const {
  struct Hit {
    RaycastResult result;
    bool overlay;
    int sortingOrder;
    long enableOrder;
    float distance;
    size_t depth;
  };
  std::vector<Hit> hits;
  for (Canvas* canvas : Canvas::ActiveRootCanvases()) {
    bool overlay = canvas->renderMode == RenderMode::ScreenSpaceOverlay;
    Camera* cam = canvas->eventCamera();
    // A world-space canvas without a camera has no ray to test, so it takes no hits.
    if (!overlay && !cam) continue;
    std::vector<Graphic*> graphics = canvas->GraphicsInDrawOrder();
    for (size_t i = 0; i < graphics.size(); ++i) {
      Graphic* g = graphics[i];
      if (!g->raycastTarget || !CanvasGroup::AllowsRaycasts(g->gameObject())) continue;
      if (!g->Raycast(screen, cam)) continue;
      Vector3 world;
      RectTransformUtility::ScreenPointToWorldPointInRectangle(g->rectTransform(), screen, cam,
                                                               world);
      // Overlay canvases have no camera; their distance stays 0 and the sort does not use it.
      float distance = cam ? Vector3::Distance(cam->transform()->position(), world) : 0.0f;
      hits.push_back({{g->gameObject(), g, canvas, cam, world, screen},
                      overlay,
                      canvas->sortingOrder,
                      canvas->enableOrder(),
                      distance,
                      i});
    }
  }
  // Puts the front hit first, the reverse of drawing: overlays before world space, then the higher
  // sortingOrder. Within one canvas the graphic drawn later wins, so depth 7 comes before depth 3.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.overlay != b.overlay) return a.overlay;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.result.canvas != b.result.canvas) {
      if (!a.overlay && a.distance != b.distance) return a.distance < b.distance;
      return a.enableOrder > b.enableOrder;
    }
    return a.depth > b.depth;
  });
  std::vector<RaycastResult> out;
  out.reserve(hits.size());
  for (Hit& h : hits) out.push_back(std::move(h.result));
  return out;
}

void EventSystem::Process() {
  if (!enabled) return;
  // Layout comes first so that the raycasts test this frame's rectangles, not the last frame's.
  Canvas::UpdateCanvases();
  ProcessPrimary();
  if (Input::multiTouchEnabled()) ProcessTouches();
}

void EventSystem::Track(Pointer& p, Vector2 position, const RaycastResult& hit) {
  // The delta needs the old position, so it is taken before the overwrite. A pointer seen for the
  // first time gets zero instead of a jump from the origin.
  p.data.delta = p.seen ? position - p.data.position : Vector2{};
  p.data.position = position;
  p.data.pointerCurrentRaycast = hit;
  p.seen = true;
}

void EventSystem::ProcessPrimary() {
  Vector2 pos = Input::mousePosition();
  bool touchAtPointer = false;
  // A touch at exactly the mouse position is the primary finger, which is handled here as the left
  // button; ProcessTouches skips it by the same test.
  for (const Touch& t : Input::touches())
    if (t.position.ExactlyEquals(pos)) touchAtPointer = true;
  bool anyDown =
      Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1) || Input::GetMouseButtonDown(2);
  // Touch mode outlasts the finger, because the mouse position may rest where it lifted and would
  // otherwise hover there. It ends when the position changes or a button goes down without a touch
  // at that point.
  if (touchAtPointer)
    lastWasTouch_ = true;
  else if (lastWasTouch_ && (!pos.ExactlyEquals(lastMousePosition_) || anyDown))
    lastWasTouch_ = false;  // a real mouse took over
  const bool touchMode = touchAtPointer || lastWasTouch_;
  lastMousePosition_ = pos;

  // One raycast serves all three mouse buttons, as they share a position.
  std::vector<RaycastResult> hits = RaycastAll(pos);
  RaycastResult hit = hits.empty() ? RaycastResult{} : hits.front();

  Pointer& left = State(-1);
  Track(left, pos, hit);
  const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0),
             held = Input::GetMouseButton(0);
  // A mouse hovers all the time, a finger only while it touches.
  if (!touchMode || held || down) HandleEnterExit(left.data, hit.gameObject.get());
  ProcessButton(left.data, down, up, held);
  if (touchMode && up && !held)
    HandleEnterExit(left.data, nullptr);  // the finger lifted: it leaves

  for (int b = 1; b <= 2; ++b) {
    Pointer& p = State(-1 - b);
    Track(p, pos, hit);
    p.data.button = static_cast<PointerEventData::InputButton>(b);
    // The other buttons copy the left pointer's hover target, so queries by their ids work without
    // sending enter and exit events again.
    p.data.pointerEnter = left.data.pointerEnter;
    ProcessButton(p.data, Input::GetMouseButtonDown(b), Input::GetMouseButtonUp(b),
                  Input::GetMouseButton(b));
  }
}

void EventSystem::ProcessTouches() {
  const Vector2 primary = Input::mousePosition();
  std::vector<int> live;
  for (const Touch& t : Input::touches()) {
    if (t.position.ExactlyEquals(primary)) continue;  // the primary finger is the left button
    int id = t.fingerId;
    live.push_back(id);
    Pointer& p = State(id);
    std::vector<RaycastResult> hits = RaycastAll(t.position);
    RaycastResult hit = hits.empty() ? RaycastResult{} : hits.front();
    Track(p, t.position, hit);
    // A finger's phase stands in for the button: Began is the press, Ended or Canceled the
    // release, and anything else counts as held.
    bool down = t.phase == TouchPhase::Began;
    bool up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (!up) HandleEnterExit(p.data, hit.gameObject.get());
    ProcessButton(p.data, down, up, !up);
    if (up) {
      HandleEnterExit(p.data, nullptr);
      // This invalidates p, so it must stay the last use of the pointer in this pass.
      pointers_.erase(id);
    }
  }
  // Fingers that vanished without an end: let go of them.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    // Only fingers have ids from 0 up; the mouse pointers are negative and must survive this
    // sweep.
    if (it->first >= 0 && std::find(live.begin(), live.end(), it->first) == live.end()) {
      PointerEventData& d = it->second.data;
      // The release comes before the exit, so the pressed object gets its up event and a running
      // drag its end.
      if (d.pointerPress || d.pointerDrag) Release(d);
      HandleEnterExit(d, nullptr);
      it = pointers_.erase(it);
    } else {
      ++it;
    }
  }
}

void EventSystem::ProcessButton(PointerEventData& d, bool down, bool up, bool held) {
  // A press and release within one frame run in that order, so a very quick tap still clicks. The
  // release frame has no drag step.
  if (down) Press(d);
  if (up)
    Release(d);
  else if (held)
    DragStep(d);
}

void EventSystem::Press(PointerEventData& d) {
  d.eligibleForClick = true;
  d.delta = {};
  d.dragging = false;
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  // The hit at the press is kept apart, because the current raycast keeps changing while the
  // pointer moves.
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  d.pressEventCamera = d.pointerCurrentRaycast.camera;

  GameObject* over = d.pointerCurrentRaycast.gameObject.get();
  GameObject* pressed =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) {
        h.OnPointerDown(d);
      }).get();
  over = d.pointerCurrentRaycast.gameObject.get();  // a handler may have destroyed it
  // When nothing takes the down event, the nearest click handler counts as pressed; a plain click
  // target would otherwise never match in Release.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

  double now = Time::realtimeSinceStartup();
  if (pressed && pressed == d.pointerPress.get() && now - d.clickTime < kDoubleClickSeconds)
    ++d.clickCount;
  else
    d.clickCount = 1;
  d.clickTime = now;

  d.pointerPress = pressed;
  d.rawPointerPress = over;
  // The drag target is fixed at the press and may be a parent of the pressed object, such as a
  // draggable panel around a button.
  d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  if (GameObject* drag = d.pointerDrag.get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Release(PointerEventData& d) {
  ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(),
                                            [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // Looked up after the up handlers, which may have changed what is there. A click needs the
  // object found under the release point to be the one that was pressed.
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(
      d.pointerCurrentRaycast.gameObject.get());
  if (d.pointerPress && d.pointerPress.get() == clickHandler && d.eligibleForClick)
    ExecuteEvents::Execute<IPointerClickHandler>(
        clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  // The drop goes out before the end of the drag, so the receiver still sees pointerDrag and
  // dragging set.
  if (d.pointerDrag && d.dragging)
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(d.pointerCurrentRaycast.gameObject.get(),
                                                  [&](IDropHandler& h) { h.OnDrop(d); });
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  // Tested again because a click or drop handler may have destroyed the dragged object. The press
  // fields are already cleared when OnEndDrag runs.
  if (d.pointerDrag && d.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.get(),
                                            [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  d.dragging = false;
  d.pointerDrag = nullptr;
}

void EventSystem::DragStep(PointerEventData& d) {
  if (!d.pointerDrag) return;
  if (!d.dragging && d.IsPointerMoving()) {
    float threshold = static_cast<float>(pixelDragThreshold);
    // Comparing squares avoids a root: with a threshold of 10, a move of (6, 8) gives 100 >= 100
    // and starts the drag.
    if (!d.useDragThreshold ||
        (d.position - d.pressPosition).sqrMagnitude() >= threshold * threshold) {
      ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag.get(),
                                                [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
      // Set after the call, so OnBeginDrag handlers still see dragging as false; the first OnDrag
      // follows in the same frame.
      d.dragging = true;
    }
  }
  // pointerDrag is checked again because OnBeginDrag may have destroyed it.
  if (d.dragging && d.IsPointerMoving() && d.pointerDrag) {
    if (d.pointerPress != d.pointerDrag) {
      // The press became a drag of another object: the pressed one lets go without a click.
      ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(),
                                                [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      d.eligibleForClick = false;
      d.pointerPress = nullptr;
      d.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.get(),
                                         [&](IDragHandler& h) { h.OnDrag(d); });
  }
}

void EventSystem::HandleEnterExit(PointerEventData& d, GameObject* newEnter) {
  // The Ref turns null if a handler destroys the new target, which the raw pointer cannot show.
  Ref<GameObject> target(newEnter);
  d.enterEventCamera = newEnter ? d.pointerCurrentRaycast.camera : Ref<Camera>();
  if (!newEnter || !d.pointerEnter) {
    // Leaving everything (or entering from nothing): exit every hovered object first.
    auto hovered = std::move(d.hovered);
    // The list is moved out and emptied before the handlers run, so they see no hovered objects
    // and cannot disturb the loop.
    d.hovered.clear();
    for (auto& h : hovered)
      ExecuteEvents::Execute<IPointerExitHandler>(
          h.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
    newEnter = target.get();  // an exit handler may have destroyed it
    if (!newEnter) {
      d.pointerEnter = nullptr;
      return;
    }
  }
  if (d.pointerEnter.get() == newEnter) return;
  // Moving between two children of one panel stops both walks at the panel: the old child exits,
  // the new one enters, and the panel hears nothing.
  GameObject* common = FindCommonRoot(d.pointerEnter.get(), newEnter);
  // Walking up is safe while the lowest object lives: its parents live as long as it does.
  if (GameObject* old = d.pointerEnter.get()) {
    // The id is taken up front, since the pointer cannot be used to ask whether the object is
    // alive once it may be gone.
    const int oldId = old->GetInstanceID();
    for (Transform* t = old->transform(); t; t = t->parent()) {
      GameObject* go = t->gameObject();
      if (go == common) break;
      ExecuteEvents::Execute<IPointerExitHandler>(
          go, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
      std::erase_if(d.hovered, [go](const Ref<GameObject>& h) { return !h || h.get() == go; });
      if (!Object::IsAlive(oldId)) break;  // an exit handler destroyed the chain
    }
  }
  newEnter = target.get();
  if (!newEnter) {
    d.pointerEnter = nullptr;
    return;
  }
  const int newId = newEnter->GetInstanceID();
  // Set before the enter events, so handlers already see the new target; they run from the
  // innermost object outwards.
  d.pointerEnter = newEnter;
  for (Transform* t = newEnter->transform(); t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (go == common) break;
    // Recorded before the call, so the object is on the exit list even if its own handler ends
    // this walk.
    d.hovered.push_back(go);
    ExecuteEvents::Execute<IPointerEnterHandler>(
        go, [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
    if (!Object::IsAlive(newId)) break;
  }
}

}  // namespace engine
