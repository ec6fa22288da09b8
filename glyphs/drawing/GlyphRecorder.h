#pragma once
// GlyphRecorder: glyph authoring in the sandbox. Once the program has given it an output folder
// (glyphroll --record-to DIR), Ctrl+S saves the last cast drawing of its draw input as a glyph
// asset named glyphName, and Ctrl+M saves it under the name of the glyph it was matched to (a
// labelled sample of an existing glyph). The drawing is saved as cast: normalised and resampled.
// Files are DIR/<name>.json, then DIR/<name>_2.json, ... so nothing is overwritten.
// Depends on engine/core (Input), engine/ui (Text), glyphs (GlyphDrawInput, GlyphAssets).
#include <filesystem>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "glyphs/drawing/GlyphDrawInput.h"

namespace Orvane::GlyphRecognition {

class GlyphRecorder : public engine::Behaviour {
 public:
  // Where glyphs are saved; empty (the default) turns recording off.
  static void SetOutputDir(std::filesystem::path dir) { outputDir_ = std::move(dir); }
  static const std::filesystem::path& OutputDir() { return outputDir_; }

  engine::Ref<GlyphDrawInput> glyphInput;  // (scene)
  engine::Ref<engine::Text> status;        // shows what was saved, or why not (scene, optional)
  std::string glyphName = "NewGlyph";      // (scene)

  // Saves the last cast drawing under `name`. Returns the file written, or empty with the
  // reason in `error` (recording off, nothing drawn yet, a name unusable as a file name, a
  // failed write).
  std::filesystem::path Save(const std::string& name, std::string& error);

  void Update() override;

  template <class Archive> void Reflect(Archive& a) {
    a("glyphInput", glyphInput);
    a("status", status);
    a("glyphName", glyphName);
  }

 private:
  void SaveAndReport(const std::string& name);
  void Report(const std::filesystem::path& file, const std::string& error);
  static inline std::filesystem::path outputDir_;
};

}  // namespace Orvane::GlyphRecognition
