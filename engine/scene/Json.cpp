/*
 * Converts between Json values, text and files. Writing goes from WriteJsonFile to DumpJson, where
 * Pretty decides line by line whether a container fits flat and Compact produces the flat text.
 * Reading goes from ReadJsonFile to ParseJson, with failure reported as a discarded value plus a
 * filled FileError. Non-finite numbers have no JSON form, so FloatToJson and DoubleToJson replace
 * them with strings before they reach the writer.
 */
#include "engine/scene/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/JsonText.h"

namespace engine {

namespace {
constexpr size_t kInlineWidth = 100;  // characters; containers whose line fits stay on one line

// Shortest text that reads back to the same double (the library's own printer is not always the
// shortest, which turns a float's 3.000583 into 3.0005829999999998).
std::string Number(double d) {
  // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308, so
  // the buffer cannot run out.
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, res.ptr);
}

std::string Compact(const Json& v) {
  // to_chars would spell a non-finite value "inf" or "nan", which is not JSON; such values fall
  // through to dump, which writes null.
  if (v.is_number_float() && std::isfinite(v.get<double>())) return Number(v.get<double>());
  if (v.is_array()) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + Compact(v[i]);
    return s + "]";
  }
  if (v.is_object()) {
    std::string s = "{";
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      s += (first ? "" : ", ") + Json(it.key()).dump() + ": " + Compact(it.value());
      first = false;
    }
    return s + "}";
  }
  return v.dump();
}

// `used`: characters already on the line (indent and key).
void Pretty(const Json& v, int indent, size_t used, std::string& out) {
  // With four spaces of indent and the key text "pos": (seven characters with its space), used is
  // 11, so a value of up to 89 characters stays flat. A following comma is not counted. Empty
  // containers stay flat at any depth.
  std::string flat = Compact(v);
  if ((!v.is_array() && !v.is_object()) || v.empty() || flat.size() + used <= kInlineWidth) {
    out += flat;
    return;
  }
  std::string pad(static_cast<size_t>(indent + 2), ' ');
  bool array = v.is_array();
  out += array ? "[\n" : "{\n";
  bool first = true;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (!first) out += ",\n";
    first = false;
    out += pad;
    // The library throws when key() is called on an array iterator, so arrays must skip it.
    std::string key = array ? std::string() : Json(it.key()).dump() + ": ";
    out += key;
    Pretty(it.value(), indent + 2, pad.size() + key.size(), out);
  }
  out += "\n" + std::string(static_cast<size_t>(indent), ' ') + (array ? "]" : "}");
}
}  // namespace

std::string DumpJson(const Json& value) {
  std::string out;
  Pretty(value, 0, 0, out);
  return out + "\n";
}

std::string DescribeJson(const Json& value) {
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  std::string s = value.dump();
  // 37 characters plus the dots make 40, the same limit as uncut text.
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

Json FloatToJson(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // The shortest text that reads back as this float, stored as the double it spells, so the
  // writer prints that text again.
  char buf[32];
  // to_chars writes no terminator, and strtod needs one. Going through text turns 0.2f into the
  // double 0.2; a plain cast would give 0.20000000298023224.
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  *res.ptr = '\0';
  return std::strtod(buf, nullptr);
}

Json DoubleToJson(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return value;
}

Json ParseJson(std::string_view text, FileError& error) { return ParseJsonText<Json>(text, error); }

Json ReadJsonFile(const std::string& path, FileError& error, const std::string& label) {
  // The file name is set first because ParseJson fills only the place and message.
  error = FileError(label.empty() ? path : label, {}, {});
  std::string text;
  if (!ReadTextFile(path, text, error)) return Json(Json::value_t::discarded);
  return ParseJson(text, error);
}

std::string FilePlace::Where() const {
  std::string w;
  auto add = [&w](const std::string& part) { w += (w.empty() ? "" : ", ") + part; };
  if (!section.empty()) add("section \"" + section + "\"");
  if (objectId > 0)
    add("object " + std::to_string(objectId) + " \"" + objectName + "\"");
  else if (objectIndex >= 0)
    add("object #" + std::to_string(objectIndex) +
        (objectName.empty() ? "" : " \"" + objectName + "\""));
  if (!component.empty()) add("component " + component);
  if (!path.empty()) {
    std::string f;
    // A dot goes before a name but not before an index step: "glyphs", "[2]", "name" becomes
    // glyphs[2].name.
    for (const std::string& p : path) f += (f.empty() || p[0] == '[' ? "" : ".") + p;
    add("field \"" + f + "\"");
  }
  return w;
}

std::string WriteJsonFile(const std::string& path, const Json& value) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  fs::path tmp = target;
  // Placed beside the target, as in Level1.json.tmp, so the rename stays within one directory.
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write " + tmp.string();
    out << DumpJson(value);
    // Flushing before the check brings late write errors into the stream state; the destructor
    // would swallow them. The enclosing block then closes the file before it is renamed.
    out.flush();
    if (!out) return "cannot write " + tmp.string();
  }
  fs::rename(tmp, target, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return "cannot replace " + path;
  }
  return {};
}

}  // namespace engine
