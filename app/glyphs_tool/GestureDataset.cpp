#include "app/glyphs_tool/GestureDataset.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "glyphs/GlyphAssets.h"

namespace glyphs_tool {

using nlohmann::json;

namespace {
std::string Text(const json& g, const char* key, const std::string& where) {
  auto it = g.find(key);
  if (it == g.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
    throw std::runtime_error(where + ": \"" + key + "\" must be a non-empty text");
  return it->get<std::string>();
}
}  // namespace

GestureDataset GestureDataset::Load(const std::filesystem::path& file) {
  const std::string head = "dataset '" + file.string() + "'";
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(head + ": cannot be opened");
  json doc;
  try {
    doc = json::parse(in);
  } catch (const json::parse_error& e) {
    throw std::runtime_error(head + ": not valid JSON (" + e.what() + ")");
  }
  if (!doc.is_object() || !doc.contains("gestures") || !doc["gestures"].is_array())
    throw std::runtime_error(head + ": expected an object with a \"gestures\" list");

  GestureDataset out;
  out.file = file;
  const json& list = doc["gestures"];
  out.gestures.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& g = list[i];
    std::string where = head + ": gestures[" + std::to_string(i) + "]";
    if (!g.is_object()) throw std::runtime_error(where + ": expected an object");
    Gesture gesture;
    gesture.name = Text(g, "name", where);
    where += " (" + gesture.name + ")";
    gesture.subject = Text(g, "subject", where);
    gesture.speed = Text(g, "speed", where);
    auto strokes = g.find("strokes");
    if (strokes == g.end()) throw std::runtime_error(where + ": \"strokes\" is missing");
    for (const auto& s : Orvane::GlyphRecognition::GlyphAssets::StrokesFromJson(*strokes, where))
      gesture.strokes.push_back(std::move(s->points));
    if (gesture.strokes.empty()) throw std::runtime_error(where + ": the gesture has no strokes");
    for (std::size_t s = 0; s < gesture.strokes.size(); ++s)
      if (gesture.strokes[s].empty())
        throw std::runtime_error(where + ": strokes[" + std::to_string(s) +
                                 "]: the stroke has no points");
    out.gestures.push_back(std::move(gesture));
  }
  return out;
}

}  // namespace glyphs_tool
