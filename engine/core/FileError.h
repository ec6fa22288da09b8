#pragma once
// The one error shape of every reader of files (scenes, templates, glyphs, glyph sets, palettes,
// materials, datasets, spline text, the save record, the build list): which file, where in it,
// and what is wrong. Readers return false or none on failure and fill `FileError* error`; with a
// null pointer they log the error instead, so no failure goes unsaid.
// Depends on: nothing.
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

struct FileError {
  std::string file;  // as named to people: "scenes/Level1.json", "tracks/loop.txt"
  std::string
      place;  // "line 12, column 3", `object 11 "BallChain", field "pathSpeed"`; may be empty
  std::string message;  // "expected a number, got \"fast\""

  FileError() = default;
  FileError(std::string file, std::string place, std::string message)
      : file(std::move(file)), place(std::move(place)), message(std::move(message)) {}

  // "file: place: message", empty parts left out.
  std::string ToString() const;
  // True once something went wrong.
  bool failed() const { return !message.empty(); }
};

// Thrown inside a reader to stop at the first fault; the reader's entry point catches it and
// reports a FileError with this place and message.
class LoadError : public std::runtime_error {
 public:
  LoadError(std::string place, std::string message)
      : std::runtime_error(place.empty() ? message : place + ": " + message),
        place_(std::move(place)),
        message_(std::move(message)) {}
  const std::string& place() const { return place_; }
  const std::string& message() const { return message_; }

 private:
  std::string place_, message_;
};

// Hands `e` to the caller through `out`, or logs it (under `subsystem`) when `out` is null.
// Returns false, for `return Fail(...)` in readers that return bool.
bool ReportFileError(FileError* out, FileError e, std::string_view subsystem);

// Reads the whole file into `text`. False, with `error`'s message set ("cannot open file", "is a
// directory", "read failed"), when it cannot; the caller names the file.
bool ReadTextFile(const std::string& path, std::string& text, FileError& error);

// "line L, column C" of byte `offset` in `text` (both counted from 1).
std::string TextPlace(std::string_view text, size_t offset);

}  // namespace engine
