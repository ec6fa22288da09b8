/*
 * Stores named colours and floats in maps, seeded with two colours, so that reading an unset name
 * returns a fallback without inserting an entry.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(ShaderKind kind) : Material(std::string("Material"), kind) {}

Material::Material(std::string materialName, ShaderKind kind) : shader(kind) {
  name = std::move(materialName);
  colors_["_Color"] = Color::white();
  colors_["_EmissionColor"] = Color(0, 0, 0, 1);
}

// The base is default-constructed, not copied, so the name is carried over by hand in the body.
// The maps are duplicated, while both materials refer to the same texture.
Material::Material(const Material& other)
    : Object(),
      shader(other.shader),
      renderQueue(other.renderQueue),
      mainTextureScale(other.mainTextureScale),
      mainTextureOffset(other.mainTextureOffset),
      colors_(other.colors_),
      floats_(other.floats_),
      mainTexture_(other.mainTexture_) {
  name = other.name;
}

void Material::SetColor(const std::string& property, Color c) { colors_[property] = c; }

Color Material::GetColor(const std::string& property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::clear() : it->second;
}

void Material::SetFloat(const std::string& property, float v) { floats_[property] = v; }

float Material::GetFloat(const std::string& property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

}  // namespace engine
