#pragma once
// GestureDataset: a labelled gesture dataset file (JSON):
//   {"gestures": [{"name": "arrow", "subject": "s02", "speed": "fast",
//                  "strokes": [[[x, y], ...], ...]}, ...]}     (y up; other keys ignored)
// A malformed file gives none and a FileError naming the file and the field.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileError.h"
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

  // None when the file cannot be used, with the reason in `error` (logged when null).
  static std::optional<GestureDataset> Load(const std::filesystem::path& file,
                                            engine::FileError* error = nullptr);
};

}  // namespace glyphs_tool
