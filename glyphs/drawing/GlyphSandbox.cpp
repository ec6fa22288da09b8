/*
 * Translates drop-down positions into matching method and series settings through one table and
 * passes them to the draw input.
 */
#include "glyphs/drawing/GlyphSandbox.h"

namespace Orvane::GlyphRecognition {

using MM = GlyphDrawInput::Matching_Method;
using SG = GlyphDrawInput::Series_Generator;

namespace {
struct Option {
  const char* label;
  MM method;
  SG generator;
};
// The position in this table is the option number, and both the labels and SelectMethod read it,
// so reordering the rows changes what a given number selects.
constexpr Option kOptions[] = {
    {"DTW squared distance", MM::SqrDistanceDTWMatchingMethod, SG::None},
    {"DTW with memory cost", MM::SqrDTWMatchingMemoryCostMethod, SG::None},
    {"Squared distance", MM::SqrDistanceMatchingMethod, SG::None},
    {"Squared memory", MM::SqrMemoryMatchingMethod, SG::None},
    {"Legendre", MM::LegendreMatchingMethod, SG::LegendreSeries},
    {"Legendre-Sobolev", MM::LegendreMatchingMethod, SG::LegendreSobolevSeries},
};
}  // namespace

const std::vector<std::string>& GlyphSandbox::MethodOptions() {
  static const std::vector<std::string> labels = [] {
    std::vector<std::string> v;
    for (const Option& o : kOptions) v.emplace_back(o.label);
    return v;
  }();
  return labels;
}

void GlyphSandbox::SelectMethod(int option) {
  GlyphDrawInput* input = glyphInput.get();
  if (!input || option < 0 || option >= static_cast<int>(std::size(kOptions))) return;
  const Option& o = kOptions[option];
  // Set before SetMethod, which reads the generator when it builds a Legendre method. Options
  // without a series leave the earlier choice in place.
  if (o.generator != SG::None) input->generator = o.generator;
  input->SetMethod(o.method);
}

void GlyphSandbox::Recast() {
  // True lets the draw input fall back to its last cast glyph when no new strokes are waiting.
  if (GlyphDrawInput* input = glyphInput.get()) input->PerformCast(true);
}

}  // namespace Orvane::GlyphRecognition
