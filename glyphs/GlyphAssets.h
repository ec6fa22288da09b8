#pragma once
// Glyph and glyph set asset files (JSON, y up).
//   glyph:     {"name": "Sigma", "strokes": [[[x, y], ...], ...]}
//   glyph set: {"name": "Level1", "glyphs": ["glyphs/Sigma.json", null, ...]}
// Set entries are glyph asset paths relative to the assets directory, in order; null is an empty
// entry. A path listed twice loads one shared glyph object. Files that cannot be read or do not
// have this form give none and a FileError naming the file and the offending field (logged when
// no error is asked for); saving writes a temporary file and renames it over the old one, so a
// failed save leaves the old file intact (a failed save throws std::runtime_error).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/FileError.h"
#include "glyphs/Glyph.h"
#include "glyphs/GlyphSet.h"

namespace Orvane::GlyphRecognition {

class GlyphAssets {
 public:
  static GlyphPtr LoadGlyph(const std::filesystem::path& file, engine::FileError* error = nullptr);
  // A glyph file's text in memory; `label` names it in the error.
  static GlyphPtr GlyphFromText(std::string_view text, const std::string& label,
                                engine::FileError* error = nullptr);
  static void SaveGlyph(const Glyph& glyph, const std::filesystem::path& file);

  // Loads the set and every glyph it lists (relative to assetsDir). Paths must stay inside it.
  static GlyphSetPtr LoadGlyphSet(const std::filesystem::path& file,
                                  const std::filesystem::path& assetsDir,
                                  engine::FileError* error = nullptr);
  // Writes the set file only; glyphPaths holds one asset path per entry (none for an empty entry).
  static void SaveGlyphSet(const GlyphSet& set, const std::filesystem::path& file,
                           const std::vector<std::optional<std::string>>& glyphPaths);
  // Writes every glyph as assetsDir/glyphs/<name>.json and the set file listing them. Glyph names
  // must be usable as file names, and two different glyphs may not share a name.
  static void SaveGlyphSetWithGlyphs(const GlyphSet& set, const std::filesystem::path& file,
                                     const std::filesystem::path& assetsDir);

  // Strokes from their JSON form [[[x, y], ...], ...] held in the field named `field` (for
  // messages); throws engine::LoadError placed at `field "strokes[i][k]"`.
  static std::vector<StrokePtr> StrokesFromJson(const nlohmann::json& strokes,
                                                const std::string& field);
  static nlohmann::json StrokesToJson(const std::vector<StrokePtr>& strokes);
};

}  // namespace Orvane::GlyphRecognition
