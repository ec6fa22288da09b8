/*
 * Loads and saves glyphs and glyph sets as JSON. Loading goes from text to a JSON document to
 * strokes, with each reader throwing a LoadError that carries the place of the problem; Guarded,
 * around the public loaders, turns that into a reported FileError and a null result. Saving throws
 * to its caller instead, and replaces the target by renaming a finished temporary file. A set file
 * holds only paths relative to the assets directory, so loading a set loads its glyph files as
 * well.
 */
#include "glyphs/GlyphAssets.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace Orvane::GlyphRecognition {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string Quoted(const fs::path& p) {
  std::string s(1, '\'');
  s += p.string();
  s += '\'';
  return s;
}

// The file's JSON; throws LoadError (without place for the file itself) when it cannot be read.
json ReadJson(const fs::path& file) {
  engine::FileError err;
  std::string text;
  if (!engine::ReadTextFile(file.string(), text, err)) throw engine::LoadError({}, err.message);
  json doc = engine::ParseJsonText<json>(text, err);
  if (doc.is_discarded()) throw engine::LoadError(err.place, err.message);
  return doc;
}

std::string Field(const std::string& name) { return "field \"" + name + "\""; }

// Writes a sibling file with ".tmp" added and renames it over the target, so a failed write leaves
// the previous file as it was. Failures throw, with `what` and the file name opening the message.
void WriteAtomically(const fs::path& file, const json& doc, const std::string& what) {
  const fs::path tmp = file.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error(what + " " + Quoted(file) + ": cannot be written");
    out << doc.dump(1) << '\n';
    // Pushes the buffered text out now, so that a write error such as a full disk shows in the
    // stream state tested next.
    out.flush();
    if (!out) {
      out.close();
      fs::remove(tmp);
      throw std::runtime_error(what + " " + Quoted(file) + ": write failed");
    }
  }
  // The block above has closed the stream by now; some platforms refuse to rename an open file.
  std::error_code ec;
  fs::rename(tmp, file, ec);
  if (ec) {
    fs::remove(tmp);
    throw std::runtime_error(what + " " + Quoted(file) + ": cannot be replaced (" + ec.message() +
                             ")");
  }
}

// The shortest decimal that reads back as the same float, so files stay readable and exact.
json FloatJson(float v) {
  // Example: 0.1f prints as 0.1 and is stored as the double 0.1, where a direct conversion would
  // put 0.10000000149011612 in the file.
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::stod(std::string(buf, res.ptr));
}

std::string NameOf(const json& doc) {
  auto it = doc.find("name");
  if (it == doc.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
    throw engine::LoadError(Field("name"), "expected a non-empty text");
  return it->get<std::string>();
}

// A missing "strokes" key is an error, while an empty list is accepted and gives a glyph without
// strokes.
GlyphPtr GlyphFromJson(const json& doc) {
  if (!doc.is_object())
    throw engine::LoadError({}, "expected an object with \"name\" and \"strokes\"");
  auto glyph = std::make_shared<Glyph>(NameOf(doc));
  auto it = doc.find("strokes");
  if (it == doc.end()) throw engine::LoadError(Field("strokes"), "missing");
  glyph->strokes = GlyphAssets::StrokesFromJson(*it, "strokes");
  return glyph;
}

// A set entry must name a file inside the assets directory.
fs::path ResolveInside(const fs::path& assetsDir, const std::string& rel,
                       const std::string& place) {
  const fs::path p(rel);
  // The root name test adds paths such as C:a.json, which Windows does not count as absolute.
  if (rel.empty() || p.is_absolute() || p.has_root_name())
    throw engine::LoadError(place, "the path must be relative to the assets directory");
  // Normalising first lets inner steps cancel out: glyphs/../a.json becomes a.json and passes,
  // glyphs/../../a.json becomes ../a.json and is refused.
  for (const fs::path& part : p.lexically_normal())
    if (part == "..") throw engine::LoadError(place, "the path leaves the assets directory");
  return assetsDir / p;
}

// Runs a reader, turning whatever it throws into `error` (file `file`).
template <class T, class F>
std::shared_ptr<T> Guarded(const std::string& file, engine::FileError* error, F read) {
  try {
    return read();
  } catch (const engine::LoadError& e) {
    // A LoadError knows its place in the document; the general handler below has none to give and
    // leaves it empty.
    engine::ReportFileError(error, engine::FileError(file, e.place(), e.message()), "glyphs");
  } catch (const std::exception& e) {  // the JSON library's own errors, out of memory
    engine::ReportFileError(error, engine::FileError(file, {}, e.what()), "glyphs");
  }
  return nullptr;
}

}  // namespace

// Reads a list of strokes, each a list of [x, y] pairs; empty lists are allowed at both levels.
// `field` is the name used in errors, so the first point of the second stroke is reported as
// strokes[1][0].
std::vector<StrokePtr> GlyphAssets::StrokesFromJson(const json& strokes, const std::string& field) {
  if (!strokes.is_array()) throw engine::LoadError(Field(field), "expected a list of strokes");
  std::vector<StrokePtr> out;
  out.reserve(strokes.size());
  for (std::size_t s = 0; s < strokes.size(); ++s) {
    const json& js = strokes[s];
    const std::string at = field + "[" + std::to_string(s) + "]";
    if (!js.is_array())
      throw engine::LoadError(Field(at), "a stroke must be a list of [x, y] points");
    auto stroke = std::make_shared<Stroke>();
    stroke->points.reserve(js.size());
    for (std::size_t k = 0; k < js.size(); ++k) {
      const json& jp = js[k];
      const std::string point = Field(at + "[" + std::to_string(k) + "]");
      if (!jp.is_array() || jp.size() != 2 || !jp[0].is_number() || !jp[1].is_number())
        throw engine::LoadError(point, "a point must be [x, y] with two numbers");
      const auto x = static_cast<float>(jp[0].get<double>()),
                 y = static_cast<float>(jp[1].get<double>());
      // Tested after narrowing to float: 1e300 is finite as a double but too large for a float.
      if (!std::isfinite(x) || !std::isfinite(y))
        throw engine::LoadError(point, "coordinate out of range");
      stroke->points.emplace_back(x, y);
    }
    out.push_back(std::move(stroke));
  }
  return out;
}

json GlyphAssets::StrokesToJson(const std::vector<StrokePtr>& strokes) {
  json out = json::array();
  for (const StrokePtr& s : strokes) {
    // A null stroke is written as an empty list, so the strokes after it keep their index.
    json js = json::array();
    if (s)
      for (const engine::Vector2& p : s->points)
        js.push_back(json::array({FloatJson(p.x), FloatJson(p.y)}));
    out.push_back(std::move(js));
  }
  return out;
}

GlyphPtr GlyphAssets::LoadGlyph(const fs::path& file, engine::FileError* error) {
  return Guarded<Glyph>(file.string(), error, [&] { return GlyphFromJson(ReadJson(file)); });
}

// Same reader as LoadGlyph for text already in memory; `label` takes the place of the file name in
// errors.
GlyphPtr GlyphAssets::GlyphFromText(std::string_view text, const std::string& label,
                                    engine::FileError* error) {
  return Guarded<Glyph>(label, error, [&] {
    engine::FileError err;
    json doc = engine::ParseJsonText<json>(text, err);
    if (doc.is_discarded()) throw engine::LoadError(err.place, err.message);
    return GlyphFromJson(doc);
  });
}

void GlyphAssets::SaveGlyph(const Glyph& glyph, const fs::path& file) {
  json doc = json::object();
  doc["name"] = glyph.name;
  doc["strokes"] = StrokesToJson(glyph.strokes);
  WriteAtomically(file, doc, "glyph file");
}

// One bad entry fails the whole set, so a returned set has exactly one slot for each entry in the
// file, in file order.
GlyphSetPtr GlyphAssets::LoadGlyphSet(const fs::path& file, const fs::path& assetsDir,
                                      engine::FileError* error) {
  return Guarded<GlyphSet>(file.string(), error, [&] {
    const json doc = ReadJson(file);
    if (!doc.is_object())
      throw engine::LoadError({}, "expected an object with \"name\" and \"glyphs\"");
    auto set = std::make_shared<GlyphSet>(NameOf(doc));
    auto it = doc.find("glyphs");
    if (it == doc.end() || !it->is_array())
      throw engine::LoadError(Field("glyphs"), "expected a list of glyph paths");
    // Glyphs read so far, by normalised path. A path listed twice yields the same glyph object,
    // which SaveGlyphSetWithGlyphs relies on: it refuses two different objects with one name.
    std::map<std::string, GlyphPtr> loaded;
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& entry = (*it)[i];
      const std::string at = Field("glyphs[" + std::to_string(i) + "]");
      // Null is a deliberate empty slot and keeps the later indices in place.
      if (entry.is_null()) {
        set->glyphs.push_back(nullptr);
        continue;
      }
      if (!entry.is_string()) throw engine::LoadError(at, "expected a glyph path or null");
      const std::string rel = entry.get<std::string>();
      const fs::path path = ResolveInside(assetsDir, rel, at + " (\"" + rel + "\")");
      const std::string key = path.lexically_normal().string();
      auto found = loaded.find(key);
      if (found == loaded.end()) {
        // The glyph's own error is caught here and rethrown as text under the entry, so the final
        // message names both the set entry and what went wrong in the glyph file.
        engine::FileError glyphError;
        GlyphPtr glyph = LoadGlyph(path, &glyphError);
        if (!glyph) throw engine::LoadError(at, glyphError.ToString());
        found = loaded.emplace(key, std::move(glyph)).first;
      }
      set->glyphs.push_back(found->second);
    }
    return set;
  });
}

void GlyphAssets::SaveGlyphSet(const GlyphSet& set, const fs::path& file,
                               const std::vector<std::optional<std::string>>& glyphPaths) {
  // All checks come before the write, so mismatched arguments leave the file untouched.
  if (glyphPaths.size() != set.glyphs.size())
    throw std::invalid_argument("glyph set " + set.name + ": one path per entry is needed");
  json list = json::array();
  for (std::size_t i = 0; i < glyphPaths.size(); ++i) {
    // A glyph and its path must be both present or both absent. Both absent writes null, both
    // present writes the path, and just one of them throws.
    if (!set.glyphs[i] || !glyphPaths[i]) {
      if (set.glyphs[i] || glyphPaths[i])
        throw std::invalid_argument("glyph set " + set.name + ": entry " + std::to_string(i) +
                                    " needs a path exactly when it holds a glyph");
      list.push_back(nullptr);
    } else {
      list.push_back(*glyphPaths[i]);
    }
  }
  json doc = json::object();
  doc["name"] = set.name;
  doc["glyphs"] = std::move(list);
  WriteAtomically(file, doc, "glyph set file");
}

// Checks every name first, then writes the glyph files, and the set file last, so that a new set
// file refers to glyph files already written.
void GlyphAssets::SaveGlyphSetWithGlyphs(const GlyphSet& set, const fs::path& file,
                                         const fs::path& assetsDir) {
  std::vector<std::optional<std::string>> paths;
  std::map<std::string, const Glyph*> byName;
  for (std::size_t i = 0; i < set.glyphs.size(); ++i) {
    const Glyph* g = set.glyphs[i].get();
    if (!g) {
      paths.emplace_back(std::nullopt);
      continue;
    }
    const std::string& n = g->name;
    // The name becomes a file name, so separators, colons and the two dot names are refused; they
    // would lead to another directory or drive.
    if (n.empty() || n == "." || n == ".." || n.find_first_of("/\\:") != std::string::npos)
      throw std::invalid_argument("glyph set " + set.name + ": glyph " + std::to_string(i) +
                                  " has no usable file name ('" + n + "')");
    // emplace keeps the first glyph under a name. The same object seen again is fine and is
    // written once; another object would overwrite the first one's file.
    auto [it, fresh] = byName.emplace(n, g);
    if (!fresh && it->second != g)
      throw std::invalid_argument("glyph set " + set.name + ": two different glyphs are named '" +
                                  n + "'");
    // Relative to the assets directory, as LoadGlyphSet expects: a glyph named star is listed as
    // glyphs/star.json.
    paths.emplace_back("glyphs/" + n + ".json");
  }
  fs::create_directories(assetsDir / "glyphs");
  for (const auto& [n, g] : byName) SaveGlyph(*g, assetsDir / "glyphs" / (n + ".json"));
  SaveGlyphSet(set, file, paths);
}

}  // namespace Orvane::GlyphRecognition
