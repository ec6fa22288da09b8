#pragma once
// GestureDataset: a labelled gesture dataset file (JSON):
//   {"gestures": [{"name": "arrow", "subject": "s02", "speed": "fast",
//                  "strokes": [[[x, y], ...], ...]}, ...]}     (y up; other keys ignored)
// A malformed file throws std::runtime_error naming the file and the entry.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace glyphs_tool {

struct Gesture {
  std::string name;
  std::string subject;
  std::string speed;
  std::vector<std::vector<engine::Vector2>> strokes;  // raw points, drawing order
};

struct GestureDataset {
  std::filesystem::path file;
  std::vector<Gesture> gestures;

  static GestureDataset Load(const std::filesystem::path& file);
};

}  // namespace glyphs_tool
