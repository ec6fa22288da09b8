#pragma once
// Internal: the spline text file as plain data, its reader and its writer. Reading builds a
// SplineFileContents first (no scene objects), so a malformed file changes nothing.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FileError.h"
#include "engine/math/Vector3.h"
#include "splines/SplineEnums.h"

namespace Tarnwick::detail {

struct SplineFileNode {
  engine::Vector3 position, handle1, handle2;  // world positions
  int type = 1;
  float speed = 100;
  float normalAngle = 0;
  bool handlesFlipped = false;
  std::vector<int> connectedBranches;
  int line = 0;  // 1-based line of the node line (0 when not read from text)
};

struct SplineFileBranch {
  int key = 0;
  int line = 0;
  std::vector<SplineFileNode> nodes;
};

struct SplineFileContents {
  std::vector<SplineFileBranch> branches;
  int referenceAxis = static_cast<int>(RefAxis::Y);
  int smoothness = 20;
  Switch interpolateRotation = Switch::On;
};

// Reads the text. Fails with `error` placed at "line N" (its file left to the caller) on a
// repeated branch key, a node line with fewer than eight fields, a handle or position with fewer
// than three parts, any number that is not a finite single-precision one (NaN, inf, 1e39, abc),
// a node type other than 0 to 2, a smoothness below 1 or one that would make more than 10 million
// samples in a branch, and a missing or short settings line. Whole-number fields holding a
// fraction read as 0.
bool ParseSplineFile(std::string_view text, SplineFileContents& out, engine::FileError& error);
// The file's text; branches with fewer than two nodes are left out.
std::string WriteSplineFile(const SplineFileContents& contents);

// Two decimals: (12.00, -0.50, 3.25).
std::string FormatVector(engine::Vector3 v);
// General number format: 7 significant digits, no trailing zeros, exponent form below 1e-4 and
// from 1e7 on.
std::string FormatGeneral(float v);
// Whole numbers with optional surrounding white space and sign.
bool ParseInt(std::string_view s, int& out);
// Finite decimal numbers with optional surrounding white space, sign and exponent.
bool ParseFloat(std::string_view s, float& out);

inline constexpr std::string_view kFileEngineVersion = "1.0";
inline constexpr std::string_view kFileBanner =
    "Tarnwick spline paths: branches of cubic Bezier nodes";

}  // namespace Tarnwick::detail
