#pragma once
// GlyphSandbox: the controls of the glyph sandbox scene. A drop-down picks the matching method
// (its options in the order of MethodOptions()), a button judges the last drawing again.
// Depends on glyphs (GlyphDrawInput).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "glyphs/drawing/GlyphDrawInput.h"

namespace Orvane::GlyphRecognition {

class GlyphSandbox : public engine::Behaviour {
 public:
  engine::Ref<GlyphDrawInput> glyphInput;  // (scene)

  // Drop-down labels: the five methods, the Legendre one over both series kinds.
  static const std::vector<std::string>& MethodOptions();

  // Switches the draw input to option `option` of MethodOptions(); out of range is ignored.
  void SelectMethod(int option);
  // Judges the last drawing again with the current settings.
  void Recast();

  template <class Archive> void Reflect(Archive& a) { a("glyphInput", glyphInput); }
};

}  // namespace Orvane::GlyphRecognition
