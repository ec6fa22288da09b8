/*
 * Holds the table of matching methods and finds entries in it by name. The table is the single
 * source for both lookup and help text, so a new entry appears in each without further changes.
 * Entries store a factory rather than a method object, which lets every caller create its own
 * instances.
 */
#include "app/glyphs_tool/MethodCatalog.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "glyphs/LegendreMatchingMethod.h"
#include "glyphs/LegendreSobolevSeries.h"
#include "glyphs/SqrDTWMatchingMemoryCostMethod.h"
#include "glyphs/SqrDistanceDTWMatchingMethod.h"
#include "glyphs/SqrDistanceMatchingMethod.h"
#include "glyphs/SqrMemoryMatchingMethod.h"

namespace glyphs_tool {

namespace GR = Orvane::GlyphRecognition;

namespace {
constexpr float kAlpha = 0.5f;
constexpr int kDegree = 12;
constexpr float kSobolevMu = 1.0f;

std::string Lower(std::string s) {
  // The unsigned char parameter matters: tolower is undefined for negative values other than EOF,
  // which a plain char can hold.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

const std::vector<MethodInfo>& AllMethods() {
  // Built on the first call and kept until the program ends, so the pointers SelectMethods hands
  // out stay valid.
  static const std::vector<MethodInfo> methods = {
      {"SqrDistanceDTWMatchingMethod",
       {"dtw"},
       [] { return std::make_unique<GR::SqrDistanceDTWMatchingMethod>(); }},
      {"SqrDTWMatchingMemoryCostMethod",
       {"dtw-memory"},
       [] { return std::make_unique<GR::SqrDTWMatchingMemoryCostMethod>(kAlpha); }},
      {"SqrDistanceMatchingMethod",
       {"distance"},
       [] { return std::make_unique<GR::SqrDistanceMatchingMethod>(); }},
      {"SqrMemoryMatchingMethod",
       {"memory"},
       [] { return std::make_unique<GR::SqrMemoryMatchingMethod>(kAlpha); }},
      {"LegendreMatchingMethod",
       {"legendre"},
       [] {
         // The series is created inside the factory, so two method objects never share one.
         return std::make_unique<GR::LegendreMatchingMethod>(
             std::make_shared<GR::LegendreSeries>(kDegree));
       }},
      {"LegendreSobolevMatchingMethod",
       {"legendre-sobolev", "sobolev"},
       [] {
         return std::make_unique<GR::LegendreMatchingMethod>(
             std::make_shared<GR::LegendreSobolevSeries>(kDegree, kSobolevMu));
       }},
  };
  return methods;
}

std::vector<const MethodInfo*> SelectMethods(const std::string& value) {
  std::vector<const MethodInfo*> out;
  const std::string v = Lower(value);
  for (const MethodInfo& m : AllMethods()) {
    // Names are lowered for the comparison but aliases are not, so an alias in the table must be
    // written in lower case. "Sobolev" becomes "sobolev" and matches by alias.
    bool hit = v == "all" || v == Lower(m.name);
    for (const std::string& a : m.aliases) hit = hit || v == a;
    if (hit) out.push_back(&m);
  }
  if (out.empty())
    throw std::invalid_argument("unknown method '" + value + "'; use all or one of:\n" +
                                MethodHelp());
  return out;
}

std::string MethodHelp() {
  std::string s;
  for (const MethodInfo& m : AllMethods()) {
    s += "  " + m.name;
    for (const std::string& a : m.aliases) s += " | " + a;
    s += "\n";
  }
  return s;
}

}  // namespace glyphs_tool
