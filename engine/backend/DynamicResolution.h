#pragma once
// How much of the display's resolution to draw at, chosen from how long the frames take: a
// device that cannot fill every pixel at minFps draws fewer (the browser scales the picture up
// to the screen), and gets them back once it runs comfortably again. Pure logic, fed by the
// browser backend once per frame; the scale is a share of the device pixel ratio.
namespace engine {

class DynamicResolution {
 public:
  struct Settings {
    double minFps = 30;          // below this for `window` frames, draw fewer pixels
    double comfortableFps = 48;  // above this for `upWindow` frames, draw more again
    double step = 0.8;           // scale factor of a step down at least (its inverse steps up)
    double minScale = 0.3;       // never below this share of the pixel ratio
    int window = 20;             // frames (or half a second of them, if fewer)
    int upWindow = 120;          // frames
    int retryWindows = 5;        // comfortable up-windows before a scale found too slow is retried
  };
  DynamicResolution() = default;
  explicit DynamicResolution(Settings settings) : s_(settings) {}

  // One frame that took `seconds` (from one frame's start to the next's). Returns true when
  // scale() changed; the frames measured so far are then forgotten, so the new scale is judged
  // on its own frames.
  bool AddFrame(double seconds);
  // Share of the device pixel ratio to draw at, in [minScale, 1].
  double scale() const { return scale_; }

 private:
  void Restart();
  Settings s_;
  double scale_ = 1;
  double tooSlow_ = 2.0;               // smallest scale found too slow (none yet: above 1)
  int comfortable_ = 0;                // comfortable up-windows in a row below tooSlow_
  int slowFrames_ = 0, upFrames_ = 0;  // frames in the current down and up windows
  double slowSum_ = 0, upSum_ = 0;     // their seconds
};

}  // namespace engine
