/*
 * Turns the command-line words into a GameOptions in one pass from left to right, stopping at the
 * first error with a message for the user. A flag sets a bool; an option with a value takes the
 * next word, checks it and stores it. Options not named leave their fields as the caller passed
 * them in, and a repeated option overwrites its earlier value.
 */
#include "GameOptions.h"

#include <charconv>

namespace {

// Only a word that is a number from end to end passes: "12" does, while "12x", "+12" and a value
// too large for int fail. On "12x" *out already holds 12, so callers must test the result first.
bool ParseInt(const std::string& text, int* out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc() && ptr == end && !text.empty();
}

// Shorter frames only burn time; longer ones are no frame rate a player would meet.
constexpr float kMinDt = 0.001f, kMaxDt = 1.0f;  // seconds

// Accepts "nan" and "inf" as well, so the range check is left to the caller.
bool ParseFloat(const std::string& text, float* out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

// The defaults and limits quoted here are plain text: a change to GameOptions or to the checks
// below must be repeated here.
std::string GameUsage() {
  return "usage: glyphroll [options]\n"
         "Opens the game in a window (mouse or touch). Esc pauses, F1 shows the debug overlay.\n"
         "  --window WxH    window size (default 1280x720); also the --screenshot size\n"
         "  --fullscreen    fill the screen\n"
         "  --headless      run without a window, in fixed steps of --dt\n"
         "  --dt SECONDS    frame length of --headless and --screenshot (default 0.016667; 0.001 "
         "to 1)\n"
         "  --frames N      number of headless frames (default 600); with --screenshot, the frame "
         "to take\n"
         "  --screenshot F  render offscreen (no display needed), write frame as PNG file F and "
         "quit;\n"
         "                  without --frames the first fully loaded frame is taken\n"
         "  --autoplay      a bot draws the leading ball's glyph and presses the screens' buttons\n"
         "  --record-to DIR in the glyph sandbox, Ctrl+S saves the drawing as a glyph file in DIR\n"
         "  --data-dir DIR  keep the save file, preferences, log and analytics in DIR\n"
         "  --level N       start at level N (counted from 0)\n"
         "  --scene FILE    open this scene file instead of the bootstrap scene\n"
         "  --help          show this text\n";
}

std::string ParseGameOptions(const std::vector<std::string>& args, GameOptions* out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Steps i onto the value, so the loop's own increment then moves past it. The word is taken
    // whatever it looks like: "--scene --help" names a scene "--help".
    auto value = [&](std::string* v) -> std::string {
      if (i + 1 >= args.size()) return "option " + a + " needs a value";
      *v = args[++i];
      return {};
    };
    std::string v, err;
    if (a == "--help" || a == "-h") {
      out->help = true;
    } else if (a == "--headless") {
      out->headless = true;
    } else if (a == "--frames") {
      if (!(err = value(&v)).empty()) return err;
      if (!ParseInt(v, &out->frames) || out->frames < 0)
        return "--frames expects a count of frames, got \"" + v + "\"";
      // Kept apart from the count: --frames 600 equals the default, yet it makes a screenshot take
      // frame 600 instead of the first loaded one.
      out->framesGiven = true;
    } else if (a == "--dt") {
      if (!(err = value(&v)).empty()) return err;
      // The negated form also refuses NaN, for which both comparisons are false.
      if (!ParseFloat(v, &out->dt) || !(out->dt >= kMinDt && out->dt <= kMaxDt))
        return "--dt expects a frame length in seconds from 0.001 to 1, got \"" + v + "\"";
    } else if (a == "--window") {
      if (!(err = value(&v)).empty()) return err;
      size_t x = v.find('x');
      int w = 0, h = 0;
      // "1280x720" splits at index 4; in "1280x720x2" the height part is "720x2" and fails. Both
      // numbers stay in locals until they pass, so a refused size changes nothing in out.
      if (x == std::string::npos || !ParseInt(v.substr(0, x), &w) ||
          !ParseInt(v.substr(x + 1), &h) || w < 64 || h < 64 || w > 16384 || h > 16384)
        return "--window expects WIDTHxHEIGHT (64 to 16384 each), got \"" + v + "\"";
      out->width = w;
      out->height = h;
    } else if (a == "--fullscreen") {
      out->fullscreen = true;
    } else if (a == "--autoplay") {
      out->autoplay = true;
    } else if (a == "--screenshot") {
      if (!(err = value(&v)).empty()) return err;
      if (v.empty()) return "--screenshot expects a PNG file name";
      out->screenshot = v;
    } else if (a == "--record-to") {
      if (!(err = value(&v)).empty()) return err;
      if (v.empty()) return "--record-to expects a directory";
      out->recordTo = v;
    } else if (a == "--data-dir") {
      if (!(err = value(&v)).empty()) return err;
      if (v.empty()) return "--data-dir expects a directory";
      out->dataDir = v;
    } else if (a == "--level") {
      if (!(err = value(&v)).empty()) return err;
      int level = 0;
      if (!ParseInt(v, &level) || level < 0)
        return "--level expects a level number from 0, got \"" + v + "\"";
      out->level = level;
    } else if (a == "--scene") {
      if (!(err = value(&v)).empty()) return err;
      if (v.empty()) return "--scene expects a scene file";
      out->scene = v;
    } else {
      return "unknown option \"" + a + "\"";
    }
  }
  return {};
}
