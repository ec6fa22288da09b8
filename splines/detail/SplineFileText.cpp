/*
 * Turns the text form of a spline into plain branch, node and settings values and back. The reader
 * finds fixed markers by offset instead of walking line by line: each branch owns the text from
 * its key marker to the next one, and node lines are searched for inside that stretch. Fields are
 * split on '|' and handed to the small number parsers, and the first failure ends the read with an
 * error whose line number is worked out from the offset. The writer emits the same markers and
 * field order, so the two have to be changed together.
 */
#include "splines/detail/SplineFileText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

namespace Tarnwick::detail {

namespace {

// The reader looks for these exact strings, the leading spaces of the key marker included. The
// writer reuses the key marker but spells out the node and settings ones itself, so a change here
// needs the same change there.
constexpr std::string_view kKeyMarker = "    Key:";
constexpr std::string_view kNodeMarker = "Node ";
constexpr std::string_view kSettingsMarker = "Spline settings:";

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Text up to the first line end (LF; a CR before it is dropped too).
std::string_view UpToLineEnd(std::string_view s) {
  std::size_t nl = s.find('\n');
  if (nl != std::string_view::npos) s = s.substr(0, nl);
  if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
  return s;
}

// Keeps empty parts, so the result holds one part more than there are separators: "a||b" split on
// '|' gives "a", "" and "b", and an empty string gives one empty part. The parts are views into
// the caller's text and last only as long as it does.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = s.find(sep, start);
    if (at == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

std::vector<std::size_t> FindAll(std::string_view s, std::string_view what) {
  std::vector<std::size_t> at;
  for (std::size_t p = s.find(what); p != std::string_view::npos; p = s.find(what, p + what.size()))
    at.push_back(p);
  return at;
}

class LineIndex {
 public:
  explicit LineIndex(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') ends_.push_back(i);
  }
  int LineOf(std::size_t offset) const {
    return 1 +
           static_cast<int>(std::lower_bound(ends_.begin(), ends_.end(), offset) - ends_.begin());
  }

 private:
  std::vector<std::size_t> ends_;
};

// Places the error at `line`; false, for `return Fail(...)`.
bool Fail(engine::FileError& error, int line, std::string message) {
  error.place = "line " + std::to_string(line);
  error.message = std::move(message);
  return false;
}

// More samples than this in one branch take seconds and gigabytes to build.
constexpr long long kMaxBranchSamples = 10'000'000;

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// A whole-number field (type, speed, normal angle): any finite number, read as its whole value
// and as 0 when it has a fraction. Anything that is not a finite single-precision number (NaN,
// inf, 1e39, abc) is refused rather than read as 0.
bool WholeOrZero(std::string_view s, int& out) {
  float v = 0;
  if (!ParseFloat(s, v)) return false;
  // 2147483520 is the largest float below 2^31, so the bound keeps the cast to int defined. "40"
  // gives 40, while "2.5" and "3e9" are accepted as numbers but give 0.
  out = (std::trunc(v) == v && std::fabs(v) <= 2147483520.0f) ? static_cast<int>(v) : 0;
  return true;
}

// "(x, y, z)"; `why` says which part is missing or not a finite number.
bool ParseVector(std::string_view s, engine::Vector3& out, std::string& why) {
  s = Trim(s);
  // Either bracket may be absent, and parts after the third are ignored. Spaces around each number
  // are left to ParseFloat, which trims them.
  if (!s.empty() && s.front() == '(') s.remove_prefix(1);
  if (!s.empty() && s.back() == ')') s.remove_suffix(1);
  std::vector<std::string_view> parts = Split(s, ',');
  if (parts.size() < 3) {
    why = "is not a vector of three numbers";
    return false;
  }
  float c[3];
  for (int i = 0; i < 3; ++i)
    if (!ParseFloat(parts[i], c[i])) {
      why = "has " + Quoted(Trim(parts[i])) + ", which is not a finite number";
      return false;
    }
  out = {c[0], c[1], c[2]};
  return true;
}

}  // namespace

bool ParseInt(std::string_view s, int& out) {
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // from_chars accepts a minus of its own, so requiring a digit here is what refuses a second
  // sign, as in "+-5".
  if (s.empty() || s.front() < '0' || s.front() > '9') return false;
  long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  if (negative) v = -v;
  // Parsing into 64 bits lets the sign be applied before the range check, so -2147483648 is
  // accepted although its positive form does not fit an int.
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool ParseFloat(std::string_view s, float& out) {
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Digits or a decimal point first: no "inf", "nan" or hex forms.
  if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.')) return false;
  float v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // The end check refuses trailing text such as "5m", and ec refuses a value beyond float range
  // such as 1e39. `out` keeps its old value on every failure.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  out = negative ? -v : v;
  return true;
}

std::string FormatGeneral(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0.0f) return "0";  // negative zero too
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
  return buf;
}

static std::string FormatFixed2(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  std::string s = buf;
  if (s == "-0.00") s = "0.00";
  return s;
}

std::string FormatVector(engine::Vector3 v) {
  std::string s = "(";
  s.append(FormatFixed2(v.x))
      .append(", ")
      .append(FormatFixed2(v.y))
      .append(", ")
      .append(FormatFixed2(v.z));
  s += ')';
  return s;
}

bool ParseSplineFile(std::string_view text, SplineFileContents& out, engine::FileError& error) {
  // Filled locally and moved to `out` only at the very end, so a failed read leaves the caller's
  // contents as they were.
  SplineFileContents result;
  LineIndex lines(text);
  // Maps each key to the line that first used it, so the error for a repeated key can name both
  // lines.
  std::unordered_map<int, int> keyLines;
  // A scene given for a spline file otherwise fails far down on a missing settings line.
  if (const auto first = text.find_first_not_of(" \t\r\n");
      first != std::string_view::npos && text[first] == '{') {
    return Fail(error, lines.LineOf(first),
                "a scene file (JSON), not a spline text file (from-scene writes a scene's "
                "spline as one)");
  }

  const std::vector<std::size_t> keys = FindAll(text, kKeyMarker);
  for (std::size_t b = 0; b < keys.size(); ++b) {
    const std::size_t start = keys[b] + kKeyMarker.size();
    const std::size_t end = b + 1 < keys.size() ? keys[b + 1] : text.size();
    const std::string_view piece = text.substr(start, end - start);
    SplineFileBranch branch;
    branch.line = lines.LineOf(keys[b]);
    if (!ParseInt(UpToLineEnd(piece), branch.key))
      return Fail(error, branch.line,
                  "branch key " + Quoted(Trim(UpToLineEnd(piece))) + " is not a whole number");
    auto [it, fresh] = keyLines.emplace(branch.key, branch.line);
    if (!fresh) {
      return Fail(error, branch.line,
                  "branch key " + std::to_string(branch.key) + " already used at line " +
                      std::to_string(it->second));
    }

    for (std::size_t at : FindAll(piece, kNodeMarker)) {
      SplineFileNode node;
      node.line = lines.LineOf(start + at);
      const std::string_view body = UpToLineEnd(piece.substr(at + kNodeMarker.size()));
      const std::vector<std::string_view> f = Split(body, '|');
      // Eight fields means seven '|', even when the last field is empty; fields beyond the eighth
      // are ignored.
      if (f.size() < 8) {
        return Fail(error, node.line,
                    "node line has " + std::to_string(f.size()) + " fields, expected 8");
      }
      engine::Vector3* vectors[3] = {&node.position, &node.handle1, &node.handle2};
      static const char* const kNames[3] = {"node position", "first handle", "second handle"};
      for (int i = 0; i < 3; ++i) {
        std::string why;
        if (!ParseVector(f[i], *vectors[i], why))
          return Fail(error, node.line, kNames[i] + (" " + Quoted(f[i])) + " " + why);
      }
      int whole[3];
      static const char* const kWholeNames[3] = {"node type", "speed", "normal angle"};
      for (int i = 0; i < 3; ++i)
        if (!WholeOrZero(f[3 + i], whole[i]))
          return Fail(error, node.line,
                      kWholeNames[i] + (" " + Quoted(f[3 + i])) + " is not a finite number");
      if (whole[0] < 0 || whole[0] > 2)
        return Fail(error, node.line,
                    "node type " + Quoted(f[3]) + " is not 0 (Free), 1 (Smooth) or 2 (Broken)");
      node.type = whole[0];
      node.speed = static_cast<float>(whole[1]);
      node.normalAngle = static_cast<float>(whole[2]);
      // Compared without trimming: only the exact text "True" sets the flag, and anything else
      // reads as false without an error.
      node.handlesFlipped = f[6] == "True";
      // A blank field is a node with no connected branches. It has to be tested first, since Split
      // would return one empty part and ParseInt would refuse it.
      if (!Trim(f[7]).empty())
        for (std::string_view k : Split(f[7], ',')) {
          int key = 0;
          if (!ParseInt(k, key))
            return Fail(error, node.line,
                        "connected branch " + Quoted(Trim(k)) + " is not a whole number");
          node.connectedBranches.push_back(key);
        }
      branch.nodes.push_back(std::move(node));
    }
    result.branches.push_back(std::move(branch));
  }

  const std::size_t s = text.find(kSettingsMarker);
  if (s == std::string_view::npos) {
    return Fail(error, lines.LineOf(text.size()), "no \"Spline settings:\" line");
  }
  const int settingsLine = lines.LineOf(s);
  const std::vector<std::string_view> f =
      Split(UpToLineEnd(text.substr(s + kSettingsMarker.size())), '|');
  if (f.size() < 3) {
    return Fail(error, settingsLine,
                "settings line has " + std::to_string(f.size()) + " fields, expected 3");
  }
  result.referenceAxis = f[0] == "0" ? 0 : (f[0] == "1" ? 1 : 2);
  // Sampling needs at least one sample per segment, and a bound: a smoothness of 100,000,000
  // took 23 s and 6 GB for one branch.
  if (!ParseInt(f[1], result.smoothness) || result.smoothness < 1)
    return Fail(error, settingsLine,
                "smoothness " + Quoted(f[1]) + " is not a whole number of 1 or more");
  for (const SplineFileBranch& b : result.branches) {
    const long long n = static_cast<long long>(b.nodes.size()), smooth = result.smoothness;
    // The first segment counts `smooth` samples and each further one a sample less: four nodes at
    // smoothness 20 give 20 + 2 * 19 = 58. The sum is done in long long because a smoothness near
    // the int limit would overflow an int. The check has to follow the branch loop, as it needs
    // the final node counts.
    const long long samples = n < 2 ? 0 : smooth + (n - 2) * (smooth - 1);
    if (samples > kMaxBranchSamples)
      return Fail(error, settingsLine,
                  "smoothness " + std::to_string(smooth) + " would make " +
                      std::to_string(samples) + " samples in branch " + std::to_string(b.key) +
                      " (line " + std::to_string(b.line) + "), more than " +
                      std::to_string(kMaxBranchSamples));
  }
  result.interpolateRotation = f[2] == "On" || f[2] == "True" ? Switch::On : Switch::Off;

  out = std::move(result);
  return true;
}

// Vectors are rounded to two decimals on the way out, so writing and reading back can move a point
// by about 0.005 on each axis.
std::string WriteSplineFile(const SplineFileContents& c) {
  std::string s;
  s += "---------Corvel ";
  s += kFileEngineVersion;
  s += "-------- \n";
  s += kFileBanner;
  s += "\n\nBranches\n";
  for (const SplineFileBranch& b : c.branches) {
    if (b.nodes.size() < 2) continue;
    s += kKeyMarker;
    s += std::to_string(b.key);
    s += '\n';
    for (const SplineFileNode& n : b.nodes) {
      // The order must match the indexes the reader uses: 0 to 2 the vectors, 3 type, 4 speed, 5
      // normal angle, 6 flipped, 7 connected branches. With no connected branches the line ends in
      // '|', which still leaves an empty eighth field.
      s += "      Node ";
      s += FormatVector(n.position) + "|" + FormatVector(n.handle1) + "|" +
           FormatVector(n.handle2) + "|";
      s += std::to_string(n.type) + "|" + FormatGeneral(n.speed) + "|" +
           FormatGeneral(n.normalAngle) + "|";
      s += n.handlesFlipped ? "True|" : "False|";
      for (std::size_t i = 0; i < n.connectedBranches.size(); ++i) {
        if (i) s += ',';
        s += std::to_string(n.connectedBranches[i]);
      }
      s += '\n';
    }
  }
  s += " Spline settings:";
  s += std::to_string(c.referenceAxis) + "|" + std::to_string(c.smoothness) + "|";
  switch (c.interpolateRotation) {
    case Switch::On:
      s += "On";
      break;
    case Switch::Off:
      s += "Off";
      break;
    default:
      s += std::to_string(static_cast<int>(c.interpolateRotation));
      break;
  }
  s += '\n';
  return s;
}

}  // namespace Tarnwick::detail
