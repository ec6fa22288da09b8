/*
 * Reads a gesture file into memory and checks it on the way. Read does the work and throws at the
 * first problem, with the place of the fault built up from the list index and field name; Load is
 * the outer boundary that turns exceptions into a reported error and an empty result. A caller
 * therefore gets the whole dataset or nothing, never a partial one.
 */
#include "app/glyphs_tool/GestureDataset.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "glyphs/GlyphAssets.h"

namespace glyphs_tool {

using nlohmann::json;

namespace {
// Returns a required text field. The caller passes its own place in `at`, so a missing name in the
// fourth entry is reported as gestures[3].name.
std::string Text(const json& g, const char* key, const std::string& at) {
  auto it = g.find(key);
  if (it == g.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
    throw engine::LoadError("field \"" + at + "." + key + "\"", "expected a non-empty text");
  return it->get<std::string>();
}

GestureDataset Read(const std::filesystem::path& file) {
  engine::FileError err;
  std::string text;
  if (!engine::ReadTextFile(file.string(), text, err)) throw engine::LoadError({}, err.message);
  json doc = engine::ParseJsonText<json>(text, err);
  // A parse failure shows up as a discarded value, with its place and message in err.
  if (doc.is_discarded()) throw engine::LoadError(err.place, err.message);
  if (!doc.is_object() || !doc.contains("gestures") || !doc["gestures"].is_array())
    throw engine::LoadError({}, "expected an object with a \"gestures\" list");

  GestureDataset out;
  out.file = file;
  const json& list = doc["gestures"];
  out.gestures.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& g = list[i];
    const std::string at = "gestures[" + std::to_string(i) + "]";
    if (!g.is_object()) throw engine::LoadError("field \"" + at + "\"", "expected an object");
    Gesture gesture;
    gesture.name = Text(g, "name", at);
    gesture.subject = Text(g, "subject", at);
    gesture.speed = Text(g, "speed", at);
    auto strokes = g.find("strokes");
    if (strokes == g.end())
      throw engine::LoadError("field \"" + at + ".strokes\" (" + gesture.name + ")", "missing");
    try {
      // The points are moved out of the temporary strokes, which are not used again.
      for (const auto& s :
           Orvane::GlyphRecognition::GlyphAssets::StrokesFromJson(*strokes, at + ".strokes"))
        gesture.strokes.push_back(std::move(s->points));
    } catch (const engine::LoadError& e) {
      // Rethrown with the gesture's name added, as an index alone is hard to find in a long file.
      throw engine::LoadError(e.place() + " (" + gesture.name + ")", e.message());
    }
    if (gesture.strokes.empty())
      throw engine::LoadError("field \"" + at + ".strokes\" (" + gesture.name + ")",
                              "the gesture has no strokes");
    // Checked per stroke so that the message can give the index of the empty one.
    for (std::size_t s = 0; s < gesture.strokes.size(); ++s)
      if (gesture.strokes[s].empty())
        throw engine::LoadError(
            "field \"" + at + ".strokes[" + std::to_string(s) + "]\" (" + gesture.name + ")",
            "the stroke has no points");
    out.gestures.push_back(std::move(gesture));
  }
  return out;
}
}  // namespace

std::optional<GestureDataset> GestureDataset::Load(const std::filesystem::path& file,
                                                   engine::FileError* error) {
  try {
    return Read(file);
  } catch (const engine::LoadError& e) {
    engine::ReportFileError(error, engine::FileError(file.string(), e.place(), e.message()),
                            "dataset");
  } catch (const std::exception& e) {  // the JSON library's own errors, out of memory
    // These errors carry no field, so the place stays empty and only the file is named.
    engine::ReportFileError(error, engine::FileError(file.string(), {}, e.what()), "dataset");
  }
  return std::nullopt;
}

}  // namespace glyphs_tool
