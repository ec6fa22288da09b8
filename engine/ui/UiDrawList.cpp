#include "engine/ui/UiDrawList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
Color32 Multiply(Color32 v, Color tint) {
  auto m = [](uint8_t c, float t) {
    float f = static_cast<float>(c) * std::clamp(t, 0.0f, 1.0f);
    return static_cast<uint8_t>(f + 0.5f);
  };
  return {m(v.r, tint.r), m(v.g, tint.g), m(v.b, tint.b), m(v.a, tint.a)};
}
}  // namespace

int UiDrawList::triangleCount() const {
  size_t n = 0;
  for (const UiCanvasDraw& c : canvases_) n += c.indices.size() / 3;
  return static_cast<int>(n);
}

void UiDrawList::Build() {
  canvases_.clear();
  graphics_ = 0;
  Canvas::UpdateCanvases();

  struct Entry {
    Canvas* canvas;
    float distance;
  };
  std::vector<Entry> order;
  for (Canvas* c : Canvas::ActiveRootCanvases()) {
    float d = 0;
    if (c->renderMode == RenderMode::WorldSpace) {
      Camera* cam = c->eventCamera();
      if (!cam) continue;  // nobody sees it
      d = Vector3::Distance(cam->transform()->position(), c->transform()->position());
    }
    order.push_back({c, d});
  }
  std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
    bool ao = a.canvas->renderMode == RenderMode::ScreenSpaceOverlay;
    bool bo = b.canvas->renderMode == RenderMode::ScreenSpaceOverlay;
    if (ao != bo) return !ao;  // world space first
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
    if (!ao && a.distance != b.distance) return a.distance > b.distance;
    return a.canvas->enableOrder() < b.canvas->enableOrder();
  });

  for (const Entry& e : order) {
    UiCanvasDraw draw;
    draw.canvas = e.canvas;
    draw.overlay = e.canvas->renderMode == RenderMode::ScreenSpaceOverlay;
    draw.sortingOrder = e.canvas->sortingOrder;
    if (!draw.overlay) draw.camera = e.canvas->eventCamera();
    for (Graphic* g : e.canvas->GraphicsInDrawOrder()) {
      float groupAlpha = CanvasGroup::GroupAlpha(g->gameObject());
      Color tint = g->canvasRendererColor();
      tint.a *= groupAlpha;
      if (tint.a <= 0.0f) continue;
      if (Material* m = g->material(); m && m->HasColor("_Color")) tint = tint * m->color();
      const UiMesh& mesh = g->mesh();
      if (mesh.indices.empty()) continue;
      ++graphics_;
      const Texture2D* tex = g->mainTexture();
      Matrix4x4 toWorld = g->transform()->localToWorldMatrix();
      uint32_t base = static_cast<uint32_t>(draw.vertices.size());
      for (const UIVertex& v : mesh.vertices)
        draw.vertices.push_back({toWorld.MultiplyPoint3x4(v.position), {v.uv0.x, v.uv0.y}, Multiply(v.color, tint)});
      uint32_t first = static_cast<uint32_t>(draw.indices.size());
      for (uint32_t i : mesh.indices) draw.indices.push_back(base + i);
      uint32_t count = static_cast<uint32_t>(mesh.indices.size());
      if (!draw.batches.empty() && draw.batches.back().texture == tex)
        draw.batches.back().indexCount += count;
      else
        draw.batches.push_back({tex, first, count});
    }
    if (!draw.indices.empty()) canvases_.push_back(std::move(draw));
  }
}

}  // namespace engine
