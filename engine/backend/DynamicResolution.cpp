#include "engine/backend/DynamicResolution.h"

#include <algorithm>
#include <cmath>

namespace engine {

void DynamicResolution::Restart() {
  slowFrames_ = upFrames_ = comfortable_ = 0;
  slowSum_ = upSum_ = 0;
}

bool DynamicResolution::AddFrame(double seconds) {
  if (!(seconds > 0) || seconds > 1.0) return false;  // a stall (tab hidden, debugger) says nothing
  ++slowFrames_;
  ++upFrames_;
  slowSum_ += seconds;
  upSum_ += seconds;
  // Judged `window` frames (or half a second of them) at a time.
  if (slowFrames_ >= s_.window || (slowFrames_ >= 3 && slowSum_ >= 0.5)) {
    const double mean = slowSum_ / slowFrames_;
    slowFrames_ = 0;
    slowSum_ = 0;
    const double target = 1.0 / s_.minFps;
    if (mean > target && scale_ > s_.minScale) {
      tooSlow_ = std::min(tooSlow_, scale_);
      // Frame time goes with the pixels drawn, the square of the scale: far too slow frames
      // take a bigger step (a tenth to spare), never more than halving it.
      const double factor = std::clamp(0.9 * std::sqrt(target / mean), 0.5, s_.step);
      scale_ = std::max(s_.minScale, scale_ * factor);
      Restart();
      return true;
    }
  }
  if (upFrames_ >= s_.upWindow) {
    const double mean = upSum_ / upFrames_;
    upFrames_ = 0;
    upSum_ = 0;
    if (!(mean < 1.0 / s_.comfortableFps) || scale_ >= 1.0) {
      comfortable_ = 0;
      return false;
    }
    // Back to a scale that was too slow only after a long comfortable stretch, so the picture
    // does not pump between two sizes.
    const double up = std::min(1.0, scale_ / s_.step);
    if (up >= tooSlow_ * 0.999 && ++comfortable_ < s_.retryWindows) return false;
    if (up >= tooSlow_ * 0.999) tooSlow_ = 2.0;
    scale_ = up;
    Restart();
    return true;
  }
  return false;
}

}  // namespace engine
