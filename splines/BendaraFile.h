#pragma once
// The spline text file: save a spline's branches, read them back into a spline (rebuilt through
// BendaraAPI, so shared nodes come back shared), and merge one spline object into another.
// The format: UTF-8 without a byte order mark, LF line ends, invariant number format.
#include <string>
#include <string_view>

#include "engine/core/FileError.h"
#include "splines/BendaraData.h"

namespace Tarnwick {

class BendaraFile {
 public:
  // Writes the file, replacing any file at `path`. The text goes to a temporary file first and is
  // renamed over `path`, so an interrupted save leaves the old file whole. False with a message
  // (in `error`, or logged when it is null) when the file cannot be written.
  static bool SaveBendaraFile(const std::string& path, const BendaraData& bendaraData,
                              std::string* error = nullptr);
  // Replaces the spline's branches with those of the file and applies its settings, then
  // resamples everything. A file that cannot be read or parsed leaves the spline exactly as it
  // was and returns false with `error` placed at the line (logged when null).
  static bool ReadBendaraFile(const std::string& path, BendaraData& bendaraData,
                              engine::FileError* error = nullptr);

  // The text SaveBendaraFile writes, and the reader on text in memory (named "spline text").
  static std::string BendaraText(const BendaraData& bendaraData);
  static bool ReadBendaraText(std::string_view text, BendaraData& bendaraData,
                              engine::FileError* error = nullptr);

  // Moves every branch and node of the external spline into the source spline (keys shifted past
  // the source's largest) and destroys the external spline object. Nothing happens for the same
  // object; false (nothing changed) when shifted keys would collide or leave the 32-bit range.
  static bool MergeBendaraObjects(BendaraData& sourceBendaraData, BendaraData& externelBendaraData,
                                  std::string* error = nullptr);

 private:
  static bool ReadText(std::string_view text, const std::string& label, BendaraData& bendaraData,
                       engine::FileError* error);
};

}  // namespace Tarnwick
