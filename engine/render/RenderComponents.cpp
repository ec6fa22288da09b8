/*
 * Connects the render module to the scene system. RegisterRenderComponents is the entry point: it
 * registers enum names, component types, the built-in meshes and the "render" section of scene
 * files. For that section it hands over a load and save pair, which move values between JSON and
 * the static RenderSettings. The Read helpers report problems as text, and an empty string means
 * success.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Animator.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/FramingCamera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/AssetRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneFile.h"

namespace engine {
namespace {

std::string ReadColor(const Json& j, const char* key, Color& out) {
  // A missing key counts as success and leaves out untouched, so the value set by Reset() stays in
  // force.
  if (!j.contains(key)) return {};
  const Json& v = j[key];
  if (!v.is_array() || (v.size() != 3 && v.size() != 4))
    return std::string("\"") + key + "\": expected [r, g, b(, a)]";
  // Every element is checked before out is written, so a bad array leaves the colour unchanged.
  for (const Json& c : v)
    if (!c.is_number()) return std::string("\"") + key + "\": expected numbers";
  // Three numbers mean opaque: [1, 0.5, 0] is read with alpha 1.
  out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
         v.size() == 4 ? v[3].get<float>() : 1.0f};
  return {};
}

std::string ReadFloat(const Json& j, const char* key, float& out) {
  if (!j.contains(key)) return {};
  if (!j[key].is_number()) return std::string("\"") + key + "\": expected a number";
  out = j[key].get<float>();
  return {};
}

std::string LoadRenderSection(const Json* value) {
  // Settings are static and outlive a scene, so they are reset first, even when there is no
  // section; otherwise values from the previous scene would carry over.
  RenderSettings::Reset();
  if (!value) return {};
  const Json& j = *value;
  if (!j.is_object()) return "render: expected an object";
  // All keys are checked before the first setting is read, so a misspelt key is reported with the
  // settings still at their reset values.
  for (auto it = j.begin(); it != j.end(); ++it) {
    // A new setting must be added here as well as to the reads below and to SaveRenderSection, or
    // files that contain it are rejected.
    static const char* kKeys[] = {"ambientLight",  "fog",        "fogColor",
                                  "fogMode",       "fogDensity", "fogStartDistance",
                                  "fogEndDistance"};
    bool known = false;
    for (const char* k : kKeys) known = known || it.key() == k;
    if (!known) return "render: unknown key \"" + it.key() + "\"";
  }
  std::string err;
  // From here on values are applied one by one, and an error returns at once: those read before it
  // stay applied.
  if (!(err = ReadColor(j, "ambientLight", RenderSettings::ambientLight)).empty())
    return "render: " + err;
  if (!(err = ReadColor(j, "fogColor", RenderSettings::fogColor)).empty()) return "render: " + err;
  if (!(err = ReadFloat(j, "fogDensity", RenderSettings::fogDensity)).empty())
    return "render: " + err;
  if (!(err = ReadFloat(j, "fogStartDistance", RenderSettings::fogStartDistance)).empty())
    return "render: " + err;
  if (!(err = ReadFloat(j, "fogEndDistance", RenderSettings::fogEndDistance)).empty())
    return "render: " + err;
  if (j.contains("fog")) {
    if (!j["fog"].is_boolean()) return "render: \"fog\": expected true or false";
    RenderSettings::fog = j["fog"].get<bool>();
  }
  if (j.contains("fogMode")) {
    const Json& m = j["fogMode"];
    std::string name = m.is_string() ? m.get<std::string>() : "";
    if (name == "Linear")
      RenderSettings::fogMode = FogMode::Linear;
    else if (name == "Exponential")
      RenderSettings::fogMode = FogMode::Exponential;
    else if (name == "ExponentialSquared")
      RenderSettings::fogMode = FogMode::ExponentialSquared;
    else
      return "render: \"fogMode\": expected \"Linear\", \"Exponential\" or \"ExponentialSquared\"";
  }
  return {};
}

// Writes the same keys and mode names that LoadRenderSection accepts. Colours are written with
// four numbers, so alpha survives a round trip.
Json SaveRenderSection() {
  auto color = [](Color c) { return Json::array({c.r, c.g, c.b, c.a}); };
  const char* mode = RenderSettings::fogMode == FogMode::Linear        ? "Linear"
                     : RenderSettings::fogMode == FogMode::Exponential ? "Exponential"
                                                                       : "ExponentialSquared";
  return Json{{"ambientLight", color(RenderSettings::ambientLight)},
              {"fog", RenderSettings::fog},
              {"fogColor", color(RenderSettings::fogColor)},
              {"fogMode", mode},
              {"fogDensity", RenderSettings::fogDensity},
              {"fogStartDistance", RenderSettings::fogStartDistance},
              {"fogEndDistance", RenderSettings::fogEndDistance}};
}

template <class F> void AddBuiltinMesh(const char* path, F make) {
  // A path that is already cached is left alone, so registering again neither rebuilds the mesh
  // nor replaces the one in use.
  if (AssetRegistry::Cached(path)) return;
  std::shared_ptr<Mesh> mesh(make().release());
  // The 8 is the length of that prefix: "builtin/Cone" becomes "Cone". A path without the prefix
  // would lose part of its name, and substr throws for one shorter than 8 characters.
  mesh->name = std::string(path).substr(8);  // after "builtin/"
  AssetRegistry::Add(path, mesh);
}

}  // namespace

void RegisterRenderComponents() {
  // Enumerations by name in files (numbers are read too).
  EnumNames::Register<ParticleShape>(
      {{"Sphere", ParticleShape::Sphere}, {"Cone", ParticleShape::Cone}});
  EnumNames::Register<ParticleBlend>(
      {{"Additive", ParticleBlend::Additive}, {"Alpha", ParticleBlend::Alpha}});
  EnumNames::Register<CameraClearFlags>({{"SolidColor", CameraClearFlags::SolidColor},
                                         {"Depth", CameraClearFlags::Depth},
                                         {"Nothing", CameraClearFlags::Nothing}});
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<FramingCamera>("FramingCamera");
  ComponentRegistry::Register<Billboard>("Billboard");
  ComponentRegistry::Register<Light>("Light");
  ComponentRegistry::Register<MeshFilter>("MeshFilter");
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
  ComponentRegistry::Register<Animator>("Animator");
  // The lambdas are needed because AddBuiltinMesh calls make() without arguments, and default
  // arguments are lost when a function is passed by pointer. These meshes therefore have the
  // default sizes and segment counts.
  AddBuiltinMesh("builtin/Sphere", [] { return Primitives::Sphere(); });
  AddBuiltinMesh("builtin/Cube", [] { return Primitives::Cube(); });
  AddBuiltinMesh("builtin/Cylinder", [] { return Primitives::Cylinder(); });
  AddBuiltinMesh("builtin/Cone", [] { return Primitives::Cone(); });
  AddBuiltinMesh("builtin/Quad", [] { return Primitives::Quad(); });
  SceneFile::RegisterSection("render", LoadRenderSection, SaveRenderSection);
}

}  // namespace engine
