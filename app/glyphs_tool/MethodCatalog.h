#pragma once
// The matching methods the tool can run, as the draw input configures them: threshold 0.09 for
// the point-wise methods, 1.6 for the Legendre ones, alpha 0.5, degree 12, Sobolev mu 1.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "glyphs/MatchingMethod.h"

namespace glyphs_tool {

struct MethodInfo {
  std::string name;                  // the draw input's method kind (LegendreSobolev added)
  std::vector<std::string> aliases;  // short names accepted on the command line
  std::function<std::unique_ptr<Orvane::GlyphRecognition::MatchingMethod>()> make;
};

const std::vector<MethodInfo>& AllMethods();
// Methods for a --method value: "all", a name or an alias (case-insensitive). Throws
// std::invalid_argument listing the accepted names otherwise.
std::vector<const MethodInfo*> SelectMethods(const std::string& value);
// One line per method: name and aliases.
std::string MethodHelp();

}  // namespace glyphs_tool
