#pragma once
// Material asset: a shader kind plus named properties. The lit shader reads "_Color" (base
// colour, multiplied with the main texture), "_EmissionColor" (added after lighting) and the
// main texture "_MainTex"; unlit and additive read "_Color" and the main texture.
//
// Renderers share a material unless one asks for its own copy (MeshRenderer::material()), so
// changing a shared material repaints every object drawn with it.
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class ShaderKind {
  Lit,       // one directional light, ambient, emission, fog
  Unlit,     // colour × texture, fog
  Additive,  // colour × texture added to the frame, no depth writes (particles, glows)
};

class Material : public Object {
 public:
  explicit Material(ShaderKind kind = ShaderKind::Lit);
  Material(std::string materialName, ShaderKind kind);
  // A separate material with the same shader and properties (the per-renderer copy).
  Material(const Material& other);

  ShaderKind shader = ShaderKind::Lit;
  // Drawing order inside the opaque or additive pass; lower first.
  int renderQueue = 0;

  void SetColor(const std::string& property, Color c);
  // A property never set reads as clear (0, 0, 0, 0).
  Color GetColor(const std::string& property) const;
  bool HasColor(const std::string& property) const { return colors_.count(property) != 0; }
  void SetFloat(const std::string& property, float v);
  float GetFloat(const std::string& property) const;  // 0 when never set

  // "_Color".
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }

  // "_MainTex"; none means plain white.
  Texture2D* mainTexture() const { return mainTexture_.get(); }
  void SetMainTexture(Texture2D* t) { mainTexture_ = t; }
  Vector2 mainTextureScale{1, 1};
  Vector2 mainTextureOffset{0, 0};

  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, float>& floats() const { return floats_; }

 private:
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
  Ref<Texture2D> mainTexture_;
};

}  // namespace engine
