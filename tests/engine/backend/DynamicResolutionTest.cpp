// Drawing fewer pixels when frames are slow: devices whose frame time grows with the pixels
// drawn, stalls, and a device that gets fast again.
#include "engine/backend/DynamicResolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using engine::DynamicResolution;

struct Device {
  const char* what;
  // Seconds of frame `i` at `scale` (share of the full pixel ratio).
  std::function<double(int i, double scale)> frame;
  int frames;
  double expectedScale;
  int maxChangesInLastHalf;
};

TEST(DynamicResolution, SettlesWhereTheFramesAreFastEnoughAndStaysThere) {
  const Device devices[] = {
      {"fast at full resolution", [](int, double) { return 1.0 / 60; }, 2000, 1.0, 0},
      // Fill-bound: 12.5 fps at full size, time proportional to the pixels (scale squared). One
      // step lands a tenth below the scale that just makes 30 fps, and stays.
      {"fill-bound", [](int, double s) { return 0.08 * s * s; }, 3000,
       0.9 * std::sqrt((1.0 / 30) / 0.08), 0},
      {"too slow at any size", [](int, double) { return 0.1; }, 2000, 0.3, 0},
      {"stalls are not slowness", [](int i, double) { return i % 50 == 0 ? 5.0 : 1.0 / 60; }, 2000,
       1.0, 0},
      {"slow for a while, then fast again", [](int i, double) { return i < 100 ? 0.05 : 1.0 / 60; },
       3000, 1.0, 0},
  };
  for (const Device& d : devices) {
    SCOPED_TRACE(d.what);
    DynamicResolution r;
    int lateChanges = 0;
    for (int i = 0; i < d.frames; ++i) {
      const double before = r.scale();
      const bool changed = r.AddFrame(d.frame(i, r.scale()));
      EXPECT_EQ(changed, r.scale() != before);
      if (changed && i >= d.frames / 2) ++lateChanges;
      EXPECT_GE(r.scale(), 0.3);
      EXPECT_LE(r.scale(), 1.0);
    }
    EXPECT_NEAR(r.scale(), d.expectedScale, 1e-9);
    EXPECT_LE(lateChanges, d.maxChangesInLastHalf) << "the picture keeps changing size";
  }
}

TEST(DynamicResolution, AScaleThatWasTooSlowIsRetriedOnlyAfterALongComfortableStretch) {
  // 30 fps is just missed at full size, and comfortable one step down: without patience the
  // picture would pump between the two sizes.
  DynamicResolution r;
  auto frame = [&] { return r.scale() > 0.9 ? 1.0 / 28 : 1.0 / 50; };
  int changes = 0;
  for (int i = 0; i < 1200; ++i) changes += r.AddFrame(frame());
  EXPECT_LE(changes, 3) << "about 20 seconds at 60 Hz";
}

}  // namespace
