/*
 * Flattens the active root canvases into vertex and index arrays for the renderer. Build updates
 * the layout, sorts the canvases, brings every mesh up to date and only then collects geometry.
 * Last frame's draws are matched by canvas, and comparing their recorded sources with the current
 * ones decides whether the arrays are kept or refilled under a new revision.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
// The tint is clamped to 0..1 first, so the largest sum is 255.5, which truncates to 255 and fits
// a byte; 255 at 0.5 gives 128.
Color32 Multiply(Color32 v, Color tint) {
  auto m = [](uint8_t c, float t) {
    float f = static_cast<float>(c) * std::clamp(t, 0.0f, 1.0f);
    return static_cast<uint8_t>(f + 0.5f);
  };
  return {m(v.r, tint.r), m(v.g, tint.g), m(v.b, tint.b), m(v.a, tint.a)};
}

// Compares exactly, without a tolerance, so the slightest movement counts as a change.
bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (a.m[i][j] != b.m[i][j]) return false;
  return true;
}

// Vertices are not compared: rebuildCount stands for the mesh contents. The matrix comes last, as
// the dearest test.
bool SameSource(const UiDrawSource& a, const UiDrawSource& b) {
  return a.graphicId == b.graphicId && a.rebuildCount == b.rebuildCount && a.texture == b.texture &&
         a.tint == b.tint && SameMatrix(a.toWorld, b.toWorld);
}

// CanvasGroup::GroupAlpha for the graphics of one frame, looking at each object's groups once
// (graphics under one panel share their parents' answer).
class GroupAlphas {
 public:
  // Works upwards through the parents, multiplying as it goes: a group at 0.5 inside one at 0.8
  // gives 0.4. A disabled group neither multiplies nor stops the climb. Answers are never
  // refreshed, so an instance must not outlive one Build.
  float Of(const GameObject* go) {
    const Transform* t = go->transform();
    if (auto it = memo_.find(t); it != memo_.end()) return it->second;
    float a = 1.0f;
    bool stop = false;
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      a *= g->alpha();
      stop = stop || g->ignoreParentGroups;
    }
    if (!stop && t->parent()) a *= Of(t->parent()->gameObject());
    memo_.emplace(t, a);
    return a;
  }

 private:
  std::unordered_map<const Transform*, float> memo_;
};

// Shared by all lists and raised before use, so the first filled draw gets 1 and 0 means never
// filled.
uint64_t g_revision = 0;
}  // namespace

int UiDrawList::triangleCount() const {
  size_t n = 0;
  for (const UiCanvasDraw& c : canvases_) n += c.indices.size() / 3;
  return static_cast<int>(n);
}

void UiDrawList::Build() {
  graphics_ = 0;
  // Has to come first, so that the distances, meshes and matrices below are taken from this
  // frame's layout.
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
      // A canvas skipped here also loses its stored arrays, so it is filled afresh when it gets a
      // camera again.
      if (!cam) continue;  // nobody sees it
      d = Vector3::Distance(cam->transform()->position(), c->transform()->position());
    }
    order.push_back({c, d});
  }
  std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
    bool ao = a.canvas->renderMode == RenderMode::ScreenSpaceOverlay;
    bool bo = b.canvas->renderMode == RenderMode::ScreenSpaceOverlay;
    if (ao != bo) return !ao;  // world space first
    if (a.canvas->sortingOrder != b.canvas->sortingOrder)
      return a.canvas->sortingOrder < b.canvas->sortingOrder;
    // Distance only separates world-space canvases of equal sortingOrder: order 0 at 5 units is
    // still drawn before order 1 at 50.
    if (!ao && a.distance != b.distance) return a.distance > b.distance;
    return a.canvas->enableOrder() < b.canvas->enableOrder();
  });

  // Every mesh first: rebuilding a label may grow its font's atlas, which replaces the texture
  // that labels built earlier in the frame would otherwise still name.
  for (const Entry& e : order)
    for (Graphic* g : e.canvas->GraphicsInDrawOrder()) g->mesh();

  // Last frame's draws, to be reused by the canvases still drawn.
  std::vector<UiCanvasDraw> previous;
  previous.swap(canvases_);
  GroupAlphas alphas;
  struct Visible {
    const UiMesh* mesh;
    UiDrawSource source;
  };
  std::vector<Visible> visible;
  for (const Entry& e : order) {
    UiCanvasDraw draw;
    auto old = std::find_if(previous.begin(), previous.end(),
                            [&](const UiCanvasDraw& d) { return d.canvas.get() == e.canvas; });
    // Moving brings along the arrays with their storage, the recorded sources and the revision.
    if (old != previous.end()) draw = std::move(*old);
    // These fields are refreshed even when the arrays are kept, so a new camera or sortingOrder
    // does not raise the revision.
    draw.canvas = e.canvas;
    draw.overlay = e.canvas->renderMode == RenderMode::ScreenSpaceOverlay;
    draw.sortingOrder = e.canvas->sortingOrder;
    draw.camera = draw.overlay ? nullptr : e.canvas->eventCamera();

    visible.clear();
    for (Graphic* g : e.canvas->GraphicsInDrawOrder()) {
      Color tint = g->canvasRendererColor();
      tint.a *= alphas.Of(g->gameObject());
      // Tested before the material colour is applied, so a graphic made transparent only by its
      // material still adds geometry.
      if (tint.a <= 0.0f) continue;
      if (Material* m = g->material(); m && m->HasColor("_Color")) tint = tint * m->color();
      const UiMesh& mesh = g->mesh();  // rebuilt here when stale
      if (mesh.indices.empty()) continue;
      // rebuildCount and the texture are read after mesh(), since a rebuild can change both.
      visible.push_back({&mesh,
                         {g->GetInstanceID(), g->rebuildCount(), g->mainTexture(), tint,
                          g->transform()->localToWorldMatrix()}});
    }
    graphics_ += static_cast<int>(visible.size());

    // Empty arrays never count as unchanged, so a canvas new to the list is always filled.
    bool same = draw.sources.size() == visible.size() && !draw.indices.empty();
    for (size_t i = 0; same && i < visible.size(); ++i)
      same = SameSource(draw.sources[i], visible[i].source);
    if (!same) {
      draw.vertices.clear();
      draw.indices.clear();
      draw.batches.clear();
      draw.sources.clear();
      for (const Visible& v : visible) {
        const UiMesh& mesh = *v.mesh;
        const UiDrawSource& src = v.source;
        // Mesh indices start at 0 for each graphic; after a first quad of 4 vertices, the next
        // graphic's 0, 1, 2 become 4, 5, 6.
        uint32_t base = static_cast<uint32_t>(draw.vertices.size());
        for (const UIVertex& vert : mesh.vertices)
          draw.vertices.push_back({src.toWorld.MultiplyPoint3x4(vert.position),
                                   {vert.uv0.x, vert.uv0.y},
                                   Multiply(vert.color, src.tint)});
        uint32_t first = static_cast<uint32_t>(draw.indices.size());
        for (uint32_t i : mesh.indices) draw.indices.push_back(base + i);
        uint32_t count = static_cast<uint32_t>(mesh.indices.size());
        // Only neighbours in drawing order are merged, since reordering would change what covers
        // what: textures A, A, B, A make three batches.
        if (!draw.batches.empty() && draw.batches.back().texture == src.texture)
          draw.batches.back().indexCount += count;
        else
          draw.batches.push_back({src.texture, first, count});
        draw.sources.push_back(src);
      }
      draw.revision = ++g_revision;
    }
    // A canvas with nothing to draw is left out, and its storage is released with it.
    if (!draw.indices.empty()) canvases_.push_back(std::move(draw));
  }
}

}  // namespace engine
