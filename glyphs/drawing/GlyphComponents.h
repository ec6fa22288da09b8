#pragma once
// Registration of the glyph library with the scene files: its components (by their type names),
// the methods scene events may call, the names of its enumerations, and the loaders of glyph
// and glyph set assets. The program calls RegisterGlyphComponents() once at start-up.
//
// Loaded glyphs are prepared as the draw input prepares a drawing (normalised, resampled every
// 0.05), so drawings and targets are compared in the same units and stroke graphics show them
// centred in their rectangles whatever box the file was authored in.
// Depends on engine/scene, glyphs.
#include <filesystem>

#include "engine/core/FileError.h"
#include "engine/render/Material.h"
#include "glyphs/Glyph.h"
#include "glyphs/GlyphSet.h"

namespace Orvane::GlyphRecognition {

// Idempotent.
void RegisterGlyphComponents();

// The stroke brush: an unlit white material whose texture is a soft-edged line repeating along u,
// so ribbons look drawn. Scenes name it {"asset": "builtin/StrokeBrush"} (registered by
// RegisterGlyphComponents); alive for the whole run.
inline constexpr const char* kStrokeBrushAsset = "builtin/StrokeBrush";
engine::Material* StrokeBrushMaterial();

// The glyph asset loader's preparation: Normalize, then Resample(kAssetSampleDistance).
inline constexpr float kAssetSampleDistance = 0.05f;
void PrepareLoadedGlyph(Glyph& glyph);
// A glyph set file as the game loads it: every glyph it lists (relative to assetsDir) read and
// prepared once, a glyph listed twice being one object. None, with `error` filled, when the set
// or one of its glyphs cannot be read.
GlyphSetPtr LoadPreparedGlyphSet(const std::filesystem::path& file,
                                 const std::filesystem::path& assetsDir,
                                 engine::FileError* error = nullptr);

}  // namespace Orvane::GlyphRecognition
