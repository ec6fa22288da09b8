/*
 * Keeps a graphic's mesh up to date on demand. Setters only raise a flag; the work happens when
 * mesh() is asked for and finds the flag, a changed rectangle or a subclass's own reason, and then
 * Rebuild has OnPopulateMesh fill the helper and copies the result out. The cross-fade colour
 * stays outside the mesh, so animating it causes no rebuild.
 */
#include "engine/ui/Graphic.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

// Meshes and hit tests are measured on the RectTransform, so one is added when the object has
// none.
void Graphic::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Graphic::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  SetVerticesDirty();
}

void Graphic::SetMaterial(Material* m) {
  if (m == material_.get()) return;
  material_ = m;
  SetMaterialDirty();
}

Texture2D* Graphic::mainTexture() const {
  if (Material* m = material(); m && m->mainTexture()) return m->mainTexture();
  return ProceduralTextures::White();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

// Walks to the top without stopping at the first match, so with nested canvases the outermost
// enabled one wins.
Canvas* Graphic::canvas() const {
  Canvas* found = nullptr;
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) found = c;
  return found;
}

const UiMesh& Graphic::mesh() {
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  if (dirty_ || !built_ || !(r == lastRect_) || MeshIsStale()) Rebuild();
  return mesh_;
}

void Graphic::Rebuild() {
  RectTransform* rt = rectTransform();
  lastRect_ = rt ? rt->rect() : Rect{};
  // Cleared before the mesh is populated, so a dirty mark set during OnPopulateMesh survives and
  // leads to another rebuild at the next mesh() call.
  dirty_ = false;
  built_ = true;
  ++rebuilds_;
  helper_.Clear();
  OnPopulateMesh(helper_);
  int dropped = helper_.FillMesh(mesh_);
  if (dropped > 0)
    Log::Error("ui", gameObject()->name + ": " + std::to_string(dropped) +
                         " triangle(s) name vertices that were never added; dropped");
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
  Color32 c = UIVertex::ToColor32(color_);
  vh.AddVert({r.xMin(), r.yMin(), 0}, c, Vector2{0, 0});
  vh.AddVert({r.xMin(), r.yMax(), 0}, c, Vector2{0, 1});
  vh.AddVert({r.xMax(), r.yMax(), 0}, c, Vector2{1, 1});
  vh.AddVert({r.xMax(), r.yMin(), 0}, c, Vector2{1, 0});
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
  return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint,
                                                            eventCamera);
}

// The id is unique to this graphic, so killing it stops the earlier fade, even when both channel
// flags are off and nothing new starts. Channels not in use take their goal from the current
// colour: from opaque red, a fade to alpha 0.25 without RGB aims at red with alpha 0.25.
void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha,
                             bool useRGB) {
  const TweenId id = "ui.crossfade." + std::to_string(GetInstanceID());
  Tween::Kill(id);
  if (!useRGB && !useAlpha) return;
  Color start = rendererColor_;
  Color goal = target;
  if (!useRGB) goal = start.WithAlpha(target.a);
  if (!useAlpha) goal.a = start.a;
  if (duration <= 0.0f) {
    rendererColor_ = goal;
    return;
  }
  Tween::To([this] { return rendererColor_; }, [this](Color c) { rendererColor_ = c; }, goal,
            duration, this)
      .SetEase(Ease::Linear)
      .SetUpdate(ignoreTimeScale)
      .SetId(id);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  CrossFadeColor(Color::white().WithAlpha(alpha), duration, ignoreTimeScale, true, false);
}

}  // namespace engine
