/*
 * Writes the draw input's last cast glyph to a JSON file and reports the outcome to the log and an
 * optional label. Update turns key presses into SaveAndReport calls, which run Save and hand its
 * path and error to Report; an empty path means failure throughout. The output folder is static,
 * so all recorders share it.
 */
#include "glyphs/drawing/GlyphRecorder.h"

#include <system_error>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "glyphs/GlyphAssets.h"

namespace Orvane::GlyphRecognition {

namespace fs = std::filesystem;

namespace {
// A name that stays one file inside the output folder.
bool UsableName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 100) return false;
  // Read as unsigned so that bytes from 0x80 up, as in UTF-8 names, do not turn negative and count
  // as control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
        c == '<' || c == '>' || c == '|')
      return false;
  return true;
}
}  // namespace

fs::path GlyphRecorder::Save(const std::string& name, std::string& error) {
  if (outputDir_.empty()) {
    error = "recording is off (start with --record-to DIR)";
    return {};
  }
  GlyphDrawInput* input = glyphInput.get();
  if (!input || !input->castedGlyph) {
    error = "nothing to save: draw a glyph first";
    return {};
  }
  if (!UsableName(name)) {
    error = "\"" + name + "\" cannot be used as a glyph file name";
    return {};
  }
  std::error_code ec;
  fs::create_directories(outputDir_, ec);
  fs::path file = outputDir_ / (name + ".json");
  // Takes the first free name: if A.json and A_2.json exist, the file becomes A_3.json.
  for (int n = 2; fs::exists(file, ec); ++n)
    file = outputDir_ / (name + "_" + std::to_string(n) + ".json");
  // A new glyph over the same strokes: the cast glyph keeps its own name.
  Glyph glyph(name, input->castedGlyph->strokes);
  try {
    GlyphAssets::SaveGlyph(glyph, file);
  } catch (const std::exception& e) {
    error = e.what();
    return {};
  }
  return file;
}

void GlyphRecorder::Report(const fs::path& file, const std::string& error) {
  std::string message =
      file.empty() ? "glyph recorder: " + error : "glyph recorder: saved " + file.string();
  if (file.empty())
    engine::Log::Warning("glyphs", message);
  else
    engine::Log::Info("glyphs", message);
  // The label shows the text after the first ": ", which is the one ending the "glyph recorder"
  // prefix, so a colon inside the error text does no harm.
  if (engine::Text* label = status.get()) label->SetText(message.substr(message.find(": ") + 2));
}

void GlyphRecorder::SaveAndReport(const std::string& name) {
  std::string error;
  fs::path file = Save(name, error);
  Report(file, error);
}

void GlyphRecorder::Update() {
  using engine::Input;
  using engine::KeyCode;
  if (outputDir_.empty()) return;
  // Either Control key must be held while S or M goes down.
  if (!Input::GetKey(KeyCode::LeftControl) && !Input::GetKey(KeyCode::RightControl)) return;
  if (Input::GetKeyDown(KeyCode::S)) SaveAndReport(glyphName);
  if (Input::GetKeyDown(KeyCode::M)) {
    GlyphDrawInput* input = glyphInput.get();
    if (input && input->currentMatch && input->currentMatch->target)
      SaveAndReport(input->currentMatch->target->name);
    else
      Report({}, "the last drawing matched no glyph");
  }
}

}  // namespace Orvane::GlyphRecognition
