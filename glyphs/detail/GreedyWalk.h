#pragma once
// The greedy point walk shared by the point-wise methods: from the current pair of points it
// moves on the source only, the target only, or both, whichever pair cost is cheapest, with ties
// going to the target-only move over source-only and to the both-move over either.
#include <vector>

#include "engine/math/Vector2.h"
#include "glyphs/StrokeMatch.h"

namespace Orvane::GlyphRecognition::detail {

// Pairs recorded by one walk; the buffers are sized n + m up front and reused between calls.
struct WalkPath {
  std::vector<int> a, b;
  int count = 0;
  void Reset(int capacity) {
    if (static_cast<int>(a.size()) < capacity) {
      a.resize(static_cast<std::size_t>(capacity));
      b.resize(static_cast<std::size_t>(capacity));
    }
    count = 0;
  }
  void Record(int i, int j) {
    a[static_cast<std::size_t>(count)] = i;
    b[static_cast<std::size_t>(count)] = j;
    ++count;
  }
};

// Walks source A (n points) against target B (m points), source forwards or (inverse) backwards;
// pairCost(oP, oQ) is the cost of moving from the pair with offset oP to the pair with offset oQ,
// offsets being A[i] - B[j]. Returns startCost plus the chosen moves' costs, in walk order.
template <class PairCost>
float GreedyWalk(const engine::Vector2* A, int n, const engine::Vector2* B, int m, bool inverse,
                 float startCost, PairCost pairCost, WalkPath& path) {
  using engine::Vector2;
  path.Reset(n + m);
  const int step = inverse ? -1 : 1;
  const int iEnd = inverse ? 0 : n - 1;
  int i = inverse ? n - 1 : 0, j = 0;
  float total = startCost;
  Vector2 o = A[i] - B[j];
  path.Record(i, j);
  while (i != iEnd && j < m - 1) {
    const Vector2 oS = A[i + step] - B[j];
    const Vector2 oT = A[i] - B[j + 1];
    const Vector2 oB = A[i + step] - B[j + 1];
    const float cS = pairCost(o, oS), cT = pairCost(o, oT), cB = pairCost(o, oB);
    if (cS < cT) {
      if (cS < cB) {
        total += cS;
        i += step;
        o = oS;
      } else {
        total += cB;
        i += step;
        ++j;
        o = oB;
      }
    } else if (cT < cB) {
      total += cT;
      ++j;
      o = oT;
    } else {
      total += cB;
      i += step;
      ++j;
      o = oB;
    }
    path.Record(i, j);
  }
  while (i != iEnd) {
    i += step;
    const Vector2 q = A[i] - B[j];
    total += pairCost(o, q);
    o = q;
    path.Record(i, j);
  }
  while (j < m - 1) {
    ++j;
    const Vector2 q = A[i] - B[j];
    total += pairCost(o, q);
    o = q;
    path.Record(i, j);
  }
  return total;
}

// The stroke match of the cheaper of the two walks; equal totals keep the inverse walk.
inline StrokeMatch KeepCheaperWalk(float directTotal, const WalkPath& direct, float inverseTotal,
                                   const WalkPath& inverse, const StrokePtr& a,
                                   const StrokePtr& b) {
  const bool useDirect = directTotal < inverseTotal;
  const WalkPath& p = useDirect ? direct : inverse;
  return StrokeMatch(useDirect ? directTotal : inverseTotal, static_cast<float>(p.count), a, b,
                     std::vector<int>(p.a.begin(), p.a.begin() + p.count),
                     std::vector<int>(p.b.begin(), p.b.begin() + p.count));
}

}  // namespace Orvane::GlyphRecognition::detail
