// The potentials are updated in a fixed order and every minimum is taken strictly (first index
// wins), so equal-cost assignments resolve the same way every time.
#include "glyphs/HungarianMethod.h"

#include <algorithm>
#include <limits>

namespace Orvane::GlyphRecognition {

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();

int LowestFreeRow(const std::vector<int>& rowMatch) {
  for (std::size_t i = 0; i < rowMatch.size(); ++i)
    if (rowMatch[i] == -1) return static_cast<int>(i);
  return -1;
}
}  // namespace

// Copies the assignment out, so it outlives the next use of the scratch.
std::optional<std::vector<int>> HungarianAssign(const Array2D<float>& cost, HungarianScratch& s) {
  if (!HungarianAssignInPlace(cost, s)) return std::nullopt;
  return s.rowMatch;
}

// Keeps u[i] + v[j] at or below cost(i, j), up to rounding, and matches rows on entries where they
// are equal, which makes a full matching optimal. Only Rows() is read, so the matrix has to be
// square.
bool HungarianAssignInPlace(const Array2D<float>& cost, HungarianScratch& s) {
  const int n = cost.Rows();
  if (n <= 0) {
    s.rowMatch.clear();
    return true;
  }
  const auto N = static_cast<std::size_t>(n);
  s.u.assign(N, kInf);
  s.v.assign(N, kInf);
  s.slack.assign(N, kInf);
  s.rowMatch.assign(N, -1);
  s.colMatch.assign(N, -1);
  s.slackRow.assign(N, -1);
  s.parent.assign(N, -1);
  s.visited.assign(N, 0);
  auto& u = s.u;
  auto& v = s.v;

  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (cost(i, j) < u[i]) u[i] = cost(i, j);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const float c = cost(i, j) - u[i];
      if (c < v[j]) v[j] = c;
    }

  // Greedy start on the tight entries.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (cost(i, j) == u[i] + v[j] && s.rowMatch[i] == -1 && s.colMatch[j] == -1) {
        // The equality test is exact; an entry missed through rounding leaves its row to the
        // phases below.
        s.rowMatch[i] = j;
        s.colMatch[j] = i;
      }

  int r = LowestFreeRow(s.rowMatch);
  while (r != -1) {
    // A phase grows a tree from free row r. slack[j] is the lowest reduced cost from a visited row
    // to column j, slackRow[j] is that row, and parent[j] stays -1 until column j joins the tree.
    for (int j = 0; j < n; ++j) {
      s.slack[j] = cost(r, j) - u[r] - v[j];
      s.slackRow[j] = r;
      s.parent[j] = -1;
    }
    std::fill(s.visited.begin(), s.visited.end(), 0);
    s.visited[r] = 1;

    for (int iter = 0; iter < n; ++iter) {
      int e = -1;
      float delta = kInf;
      for (int j = 0; j < n; ++j)
        if (s.parent[j] == -1 && s.slack[j] < delta) {
          delta = s.slack[j];
          e = j;
        }
      if (e == -1) return false;  // every remaining slack is infinite or not a number
      int q = s.slackRow[e];
      // Raising visited rows and lowering tree columns by the same delta keeps tree entries tight
      // while column e drops to zero slack.
      if (delta > 0) {
        for (int i = 0; i < n; ++i)
          if (s.visited[i]) u[i] += delta;
        for (int j = 0; j < n; ++j) {
          if (s.parent[j] != -1)
            v[j] -= delta;
          else
            s.slack[j] -= delta;
        }
      }
      s.parent[e] = q;
      if (s.colMatch[e] == -1) {
        // Walks back to r, handing each row's old column to the row before it. For {{1, 2}, {1,
        // 3}} row 0 starts on column 0; row 1 needs that column, so row 0 moves to column 1 and
        // the total is 3, not 4.
        for (int step = 0; step < n; ++step) {
          const int c = s.rowMatch[q];
          s.rowMatch[q] = e;
          s.colMatch[e] = q;
          if (c == -1) break;
          e = c;
          q = s.parent[c];
        }
        break;
      }
      const int w = s.colMatch[e];
      s.visited[w] = 1;
      for (int l = 0; l < n; ++l) {
        if (s.parent[l] != -1) continue;
        const float g = cost(w, l) - u[w] - v[l];
        if (g < s.slack[l]) {
          s.slack[l] = g;
          s.slackRow[l] = w;
        }
      }
    }

    const int next = LowestFreeRow(s.rowMatch);
    if (next == -1) break;
    // A phase that freed no row made no progress: the matrix has no feasible assignment.
    if (next <= r) return false;
    r = next;
  }
  return true;
}

}  // namespace Orvane::GlyphRecognition
