/*
 * Connects the glyph code to the engine's registries: enum names, component types, methods under
 * string names, the shared stroke brush and the asset loaders. RegisterGlyphComponents does all of
 * this in one call, while the loaders it installs do their work later, when an asset is requested.
 * Both loaders pass glyphs through PrepareLoadedGlyph, so a glyph loaded singly and one loaded
 * within a set get the same treatment. The brush lives in one static slot, which
 * StrokeBrushMaterial fills and the registration then reads.
 */
#include "glyphs/drawing/GlyphComponents.h"

#include <unordered_set>

#include "engine/core/AssetPaths.h"
#include "engine/core/Scene.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/scene/AssetRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflection.h"
#include "glyphs/GlyphAssets.h"
#include "glyphs/GlyphSet.h"
#include "glyphs/drawing/CapStretchStrokeGraphic.h"
#include "glyphs/drawing/GlyphDisplay.h"
#include "glyphs/drawing/GlyphDrawInput.h"
#include "glyphs/drawing/GlyphDrawer.h"
#include "glyphs/drawing/GlyphRecorder.h"
#include "glyphs/drawing/GlyphSandbox.h"
#include "glyphs/drawing/RepeatStrokeGraphic.h"
#include "glyphs/drawing/SampleGlyphDrawer.h"
#include "glyphs/drawing/SampleListener.h"

namespace Orvane::GlyphRecognition {

// Changes the glyph in place. Normalizing comes first so that the sample distance is measured on
// the normalized points.
void PrepareLoadedGlyph(Glyph& glyph) {
  glyph.Normalize();
  glyph.Resample(kAssetSampleDistance);
}

// A null set from the loader is returned as it is, and null entries within a set are skipped.
GlyphSetPtr LoadPreparedGlyphSet(const std::filesystem::path& file,
                                 const std::filesystem::path& assetsDir, engine::FileError* error) {
  GlyphSetPtr set = GlyphAssets::LoadGlyphSet(file, assetsDir, error);
  std::unordered_set<const Glyph*> done;  // a glyph listed twice is one object
  if (set)
    for (const GlyphPtr& g : set->glyphs)
      if (g && done.insert(g.get()).second) PrepareLoadedGlyph(*g);
  return set;
}

namespace {
// Returns the slot by reference, so that StrokeBrushMaterial can refill it and the registration
// can pass on the shared pointer itself.
std::shared_ptr<engine::Material>& Brush() {
  static std::shared_ptr<engine::Material> brush;
  return brush;
}
}  // namespace

// Builds the brush on first use, and again if the engine no longer reports the old one as alive.
engine::Material* StrokeBrushMaterial() {
  std::shared_ptr<engine::Material>& brush = Brush();
  if (!brush || !engine::Object::IsAlive(brush.get())) {
    // Being static, the texture is made once and reused by a rebuilt brush, which is handed just a
    // raw pointer to it.
    static std::unique_ptr<engine::Texture2D> texture =
        engine::ProceduralTextures::SoftLine(64, 32);
    texture->name = "StrokeBrush";
    brush = std::make_shared<engine::Material>("StrokeBrush", engine::ShaderKind::Unlit);
    brush->SetColor(engine::Color::white());
    brush->SetMainTexture(texture.get());
  }
  return brush.get();
}

void RegisterGlyphComponents() {
  using engine::ComponentRegistry;
  using engine::EnumNames;
  using MM = GlyphDrawInput::Matching_Method;
  using SG = GlyphDrawInput::Series_Generator;

  EnumNames::Register<MM>({{"None", MM::None},
                           {"SqrDistanceDTWMatchingMethod", MM::SqrDistanceDTWMatchingMethod},
                           {"SqrDTWMatchingMemoryCostMethod", MM::SqrDTWMatchingMemoryCostMethod},
                           {"SqrDistanceMatchingMethod", MM::SqrDistanceMatchingMethod},
                           {"SqrMemoryMatchingMethod", MM::SqrMemoryMatchingMethod},
                           {"LegendreMatchingMethod", MM::LegendreMatchingMethod}});
  EnumNames::Register<SG>({{"None", SG::None},
                           {"LegendreSeries", SG::LegendreSeries},
                           {"LegendreSobolevSeries", SG::LegendreSobolevSeries}});
  EnumNames::Register<engine::AnimationCurve::TangentMode>(
      {{"Linear", engine::AnimationCurve::TangentMode::Linear},
       {"Smooth", engine::AnimationCurve::TangentMode::Smooth}});

  ComponentRegistry::Register<GlyphDrawInput>("GlyphDrawInput");
  ComponentRegistry::Register<CapStretchStrokeGraphic>("CapStretchStrokeGraphic");
  ComponentRegistry::Register<RepeatStrokeGraphic>("RepeatStrokeGraphic");
  ComponentRegistry::Register<GlyphDisplay>("GlyphDisplay");
  ComponentRegistry::Register<GlyphDrawer>("GlyphDrawer");
  ComponentRegistry::Register<SampleGlyphDrawer>("SampleGlyphDrawer");
  ComponentRegistry::Register<SampleListener>("SampleListener");
  ComponentRegistry::Register<GlyphRecorder>("GlyphRecorder");
  ComponentRegistry::Register<GlyphSandbox>("GlyphSandbox");

  ComponentRegistry::RegisterMethod<GlyphDrawInput>("PerformCast", &GlyphDrawInput::PerformCast);
  ComponentRegistry::RegisterMethod<GlyphDrawInput>("ClearInput", &GlyphDrawInput::ClearInput);
  // The same method name is registered for two component types, each bound to its own handler.
  ComponentRegistry::RegisterMethod<GlyphDrawer>("OnGlyphCast", &GlyphDrawer::OnGlyphCast);
  ComponentRegistry::RegisterMethod<SampleGlyphDrawer>("OnGlyphCast",
                                                       &SampleGlyphDrawer::OnGlyphCast);
  ComponentRegistry::RegisterMethod<SampleListener>("GlyphCastResult",
                                                    &SampleListener::GlyphCastResult);
  ComponentRegistry::RegisterMethod<GlyphSandbox>("SelectMethod", &GlyphSandbox::SelectMethod);
  ComponentRegistry::RegisterMethod<GlyphSandbox>("Recast", &GlyphSandbox::Recast);

  // This call must come first, because it fills the slot; otherwise Brush() would still hold an
  // empty pointer on the next line.
  StrokeBrushMaterial();
  engine::AssetRegistry::Add(kStrokeBrushAsset, Brush());

  engine::AssetRegistry::RegisterLoader<Glyph>(
      [](const std::string& path, engine::FileError& error) -> GlyphPtr {
        GlyphPtr g = GlyphAssets::LoadGlyph(path, &error);
        if (g) PrepareLoadedGlyph(*g);
        return g;
      });
  engine::AssetRegistry::RegisterLoader<GlyphSet>(
      [](const std::string& path, engine::FileError& error) -> GlyphSetPtr {
        // The assets root is looked up at each load, not captured at registration.
        return LoadPreparedGlyphSet(path, engine::AssetPaths::root(), &error);
      });
}

}  // namespace Orvane::GlyphRecognition
