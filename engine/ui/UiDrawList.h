#pragma once
// What the UI looks like this frame, for the renderer: per canvas, in drawing order, one vertex
// and index array and the batches that share a texture. Built on the CPU from the canvases (no
// GL here); engine/backend draws it (see the renderer notes of the UI toolkit).
//
// Positions: overlay canvases in screen pixels (origin bottom-left, z = 0); world-space canvases
// in world units, to be drawn with their camera. Colours are straight (not premultiplied) alpha,
// already multiplied by the canvas-renderer colour, the canvas groups and the material colour.
// Depends on engine/ui, engine/render (Texture2D, Camera).
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"

namespace engine {

struct UiDrawVertex {
  Vector3 position;
  Vector2 uv;
  Color32 color;
};

struct UiDrawBatch {
  const Texture2D* texture = nullptr;  // never none: plain white when the graphic has none
  uint32_t firstIndex = 0;             // into the canvas's indices
  uint32_t indexCount = 0;
};

// What one graphic put into a canvas's arrays, to notice next frame whether it changed.
struct UiDrawSource {
  int graphicId = 0;
  int rebuildCount = 0;
  const Texture2D* texture = nullptr;
  Color tint;
  Matrix4x4 toWorld;
};

struct UiCanvasDraw {
  Ref<Canvas> canvas;
  bool overlay = true;
  int sortingOrder = 0;
  // World space: the camera that sees the canvas (its event camera). None for overlays.
  Ref<Camera> camera;
  std::vector<UiDrawVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle, into `vertices`
  std::vector<UiDrawBatch> batches;
  // Goes up whenever the arrays differ from the previous frame's (a unique number per change),
  // so the renderer uploads a canvas only when it changed.
  uint64_t revision = 0;
  // The graphics the arrays were built from, in order.
  std::vector<UiDrawSource> sources;
};

class UiDrawList {
 public:
  // Lays the canvases out, rebuilds stale graphic meshes and collects this frame's geometry:
  // world-space canvases first (farthest from their camera first), then overlay canvases by
  // sortingOrder (ties: enable order). Graphics that are fully transparent through their
  // canvas-renderer colour or canvas groups are skipped. A canvas whose graphics all kept their
  // mesh, place, tint and texture keeps last frame's arrays (and revision); the arrays' storage
  // is reused from frame to frame.
  void Build();
  const std::vector<UiCanvasDraw>& canvases() const { return canvases_; }
  int graphicCount() const { return graphics_; }
  int triangleCount() const;

 private:
  std::vector<UiCanvasDraw> canvases_;
  int graphics_ = 0;
};

}  // namespace engine
