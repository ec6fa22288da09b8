/*
 * Keeps the list of enabled canvases, fits each active root to the screen or turns it to its
 * camera, and lists its graphics in drawing order. OnEnable and OnDisable maintain the shared
 * list, and UpdateCanvases lays out the roots found in it. Scale, raster density and event camera
 * are read from the root, so a nested canvas answers with the outer one's settings. Layout must
 * run before positions are used in a frame, since an overlay's size follows the screen.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
std::vector<Ref<Canvas>>& Enabled() {
  static std::vector<Ref<Canvas>> canvases;
  return canvases;
}
// Only grows, so a canvas that is disabled and enabled again gets a higher number and moves on top
// of its equals.
long g_enableCounter = 0;
}  // namespace

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
  return const_cast<Canvas*>(root);
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode == RenderMode::WorldSpace) return 1.0f;
  auto* scaler = root->GetComponent<CanvasScaler>();
  return scaler ? scaler->ComputeScaleFactor(Input::screenSize()) : 1.0f;
}

float Canvas::rasterPixelsPerUnit() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode == RenderMode::ScreenSpaceOverlay) return scaleFactor();
  auto* scaler = root->GetComponent<CanvasScaler>();
  // The floor keeps a zero or negative setting from giving text no pixels at all.
  return scaler ? std::max(scaler->dynamicPixelsPerUnit, 1e-3f) : 1.0f;
}

Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  // A disabled or inactive worldCamera counts as none, and the main camera stands in.
  if (Camera* c = root->worldCamera.get(); c && c->isActiveAndEnabled()) return c;
  return Camera::main();
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  enableOrder_ = ++g_enableCounter;
  auto& v = Enabled();
  // Removing this canvas and dead entries first leaves one entry per canvas and keeps the list in
  // enableOrder.
  std::erase_if(v, [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
  v.push_back(this);
  EventSystem::EnsureRegistered();
}

void Canvas::OnDisable() {
  std::erase_if(Enabled(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

std::vector<Canvas*> Canvas::ActiveRootCanvases() {
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& r : Enabled()) {
    Canvas* c = r.get();
    if (c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  }
  return out;
}

void Canvas::UpdateLayout() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  if (renderMode == RenderMode::ScreenSpaceOverlay) {
    // Canvas world space = screen pixels: centred on the screen, scaled by the factor.
    Vector2 screen = Input::screenSize();
    float s = scaleFactor();
    rt->ApplySelf();  // an outside move of the canvas is dropped below
    rt->anchorMin_ = rt->anchorMax_ = {0, 0};
    rt->pivot_ = {0.5f, 0.5f};
    // Size times scale covers the screen: at 540x960 pixels with s = 0.5 the canvas is 1080x1920
    // units, centred at (270, 480).
    rt->sizeDelta_ = {screen.x / s, screen.y / s};
    rt->anchoredPosition_ = {screen.x * 0.5f, screen.y * 0.5f};
    Transform* t = transform();
    t->SetLocalRotation(Quaternion::identity());
    t->SetLocalScale({s, s, s});
    Vector3 lp = t->localPosition();
    if (lp.z != 0.0f) t->SetLocalPosition({lp.x, lp.y, 0.0f});
  } else if (faceCamera) {
    if (Camera* cam = eventCamera()) transform()->SetRotation(cam->transform()->rotation());
  }
  rt->ApplyLayout();
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
  std::vector<Graphic*> out;
  auto visit = [&](auto&& self, const Transform* t) -> void {
    GameObject* go = t->gameObject();
    // An inactive object hides its whole subtree, while a disabled graphic hides only itself and
    // its children are still visited.
    if (!go->activeSelf()) return;
    for (Graphic* g : go->GetComponents<Graphic>())
      if (g->enabled()) out.push_back(g);
    for (const Transform* child : t->children()) self(self, child);
  };
  // The walk tests activeSelf from here down, so inactive parents above must be ruled out first.
  if (gameObject()->activeInHierarchy()) visit(visit, transform());
  return out;
}

void Canvas::UpdateCanvases() {
  for (Canvas* c : ActiveRootCanvases()) c->UpdateLayout();
}

}  // namespace engine
