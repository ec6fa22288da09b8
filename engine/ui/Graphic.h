#pragma once
// Base of everything a canvas draws. A graphic builds its mesh in OnPopulateMesh through a
// VertexHelper, in the local units of its RectTransform (origin at the pivot); the mesh is
// rebuilt when marked dirty (SetVerticesDirty, a colour or material change) and whenever the
// rectangle changes. When drawn, vertex colours are multiplied by the canvas-renderer colour
// (CrossFadeColor animates it), the alpha of the canvas groups above and the material's "_Color".
//
// Subclasses that override OnEnable/OnDisable call the base versions.
// Depends on engine/core, engine/render (Material, Texture2D, Camera), engine/tween.
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
 public:
  Color color() const { return color_; }
  virtual void SetColor(Color c);
  // Whether the pointer can hit this graphic.
  bool raycastTarget = true;

  Material* material() const { return material_.get(); }
  void SetMaterial(Material* m);
  // The texture drawn with: the material's main texture, else plain white.
  virtual Texture2D* mainTexture() const;

  RectTransform* rectTransform() const;
  // The root canvas this graphic is drawn on; none outside a canvas.
  Canvas* canvas() const;

  void SetVerticesDirty() { dirty_ = true; }
  void SetMaterialDirty() { dirty_ = true; }
  void SetAllDirty() { dirty_ = true; }
  bool isDirty() const { return dirty_; }
  // The current mesh, rebuilt first if it is stale.
  const UiMesh& mesh();
  // Builds the mesh now.
  void Rebuild();
  // How many times the mesh was built (diagnostics).
  int rebuildCount() const { return rebuilds_; }

  // The canvas-renderer colour, multiplied into the drawn colours (white by default).
  Color canvasRendererColor() const { return rendererColor_; }
  void SetCanvasRendererColor(Color c) { rendererColor_ = c; }
  // Animates the canvas-renderer colour toward `target` over `duration` seconds (game time, or
  // real time with ignoreTimeScale); without useAlpha the alpha stays, without useRGB only the
  // alpha moves. A new cross-fade replaces the running one.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha,
                      bool useRGB = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

  // Whether a screen point hits this graphic: by default, inside its rectangle.
  virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

  void Awake() override;
  void OnEnable() override { SetVerticesDirty(); }
  void OnDisable() override { SetVerticesDirty(); }

  template <class Archive> void Reflect(Archive& a) {
    a("color", color_);
    a("raycastTarget", raycastTarget);
    a("material", material_);
  }
  // Called by the scene loader after the fields were read.
  void OnAfterDeserialize() { SetAllDirty(); }

 protected:
  // Fills `vh` with the mesh. The default is the rectangle as one quad in the graphic's colour.
  virtual void OnPopulateMesh(VertexHelper& vh);
  // True when the mesh must be rebuilt for a reason of the subclass's own (text: font atlas).
  virtual bool MeshIsStale() const { return false; }

 private:
  Color color_ = Color::white();
  Ref<Material> material_;
  Color rendererColor_ = Color::white();
  bool dirty_ = true;
  bool built_ = false;
  Rect lastRect_;
  int rebuilds_ = 0;
  UiMesh mesh_;
  VertexHelper helper_;
};

}  // namespace engine
