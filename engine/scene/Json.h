#pragma once
// The JSON value type of the data files, and the helpers every archive shares.
// Depends on: nlohmann-json, engine/core FileError.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FileError.h"

namespace engine {

// "[i]": the path step of a list element. Built with append: g++ 12 warns falsely (-Wrestrict) on
// "literal" + std::string temporaries inlined into these templates.
inline std::string IndexStep(size_t i) {
  std::string s("[");
  s.append(std::to_string(i));
  s.push_back(']');
  return s;
}

// Keys keep their file order, so a saved file reads in the order its fields are declared.
using Json = nlohmann::ordered_json;

// Two-space indented text; arrays and objects that fit in a short line stay on one line
// ([x, y, z], {"ref": 10}), so a scene file stays readable.
std::string DumpJson(const Json& value);

// A short description of a value for error messages: "fast" in quotes, 1.5, true, null,
// "an array", "an object".
std::string DescribeJson(const Json& value);

// Floats as the shortest decimal that reads back to the same float (0.2f is written 0.2, not
// 0.200000003); NaN and infinities as the strings "NaN", "Infinity", "-Infinity".
Json FloatToJson(float value);
Json DoubleToJson(double value);

// Where in a data file something is, for messages: `section "render"`, `object 11 "BallChain"`
// (or `object #2` before its id is known), `component MoveBalls`, `field "glyphs[2].name"`.
struct FilePlace {
  std::string section;
  int objectId = 0;
  int objectIndex = -1;
  std::string objectName, component;
  std::vector<std::string> path;  // "pathSpeed", "[2]", ...

  // The parts that are set, joined by ", ".
  std::string Where() const;
};

// Parses text; on failure returns a discarded value and fills `error`'s place (line and column)
// and message. The file is left to the caller.
Json ParseJson(std::string_view text, FileError& error);
// Reads and parses a file; `error` names `label` (the path when empty) as the file.
Json ReadJsonFile(const std::string& path, FileError& error, const std::string& label = {});
// Writes through a temporary file renamed over the old one: a failed write keeps the old file.
std::string WriteJsonFile(const std::string& path, const Json& value);

}  // namespace engine
