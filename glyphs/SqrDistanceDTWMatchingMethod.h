#pragma once
// SqrDistanceDTWMatchingMethod: pairs the points of two strokes by dynamic time warping, the
// monotone path from the first pair to the last with the least total squared distance. The
// source is warped forwards and backwards against the target and the cheaper corner wins.
#include <cstdint>
#include <string>
#include <vector>

#include "glyphs/Array2D.h"
#include "glyphs/StrokeToStrokeMatchingMethod.h"

namespace Orvane::GlyphRecognition {

// The step by which the cheapest path reaches a grid cell. Bit 0: one source index back;
// bit 1: one target index back.
enum class DTWPrev : std::uint8_t { None = 0, PrevI = 1, PrevJ = 2, PrevIJ = 3 };

class SqrDistanceDTWMatchingMethod : public StrokeToStrokeMatchingMethod {
 public:
  struct DTWNode {
    float cost = 0;  // least total cost of a path from the start pair to this pair
    DTWPrev prevNode = DTWPrev::None;

    DTWNode() = default;
    DTWNode(float c, DTWPrev prev) : cost(c), prevNode(prev) {}
    // The cheapest predecessor; ties favour the single steps over the diagonal, PrevJ over PrevI.
    DTWNode(float costPI, float costPJ, float costPIJ) {
      if (costPI < costPJ) {
        if (costPIJ < costPI)
          *this = {costPIJ, DTWPrev::PrevIJ};
        else
          *this = {costPI, DTWPrev::PrevI};
      } else {
        if (costPIJ < costPJ)
          *this = {costPIJ, DTWPrev::PrevIJ};
        else
          *this = {costPJ, DTWPrev::PrevJ};
      }
    }
    friend DTWNode operator+(DTWNode node, float c) { return {node.cost + c, node.prevNode}; }
    operator float() const { return cost; }  // NOLINT: a node reads as its cost
  };

  // Cost grids of the current stroke pair, source points x target points; row i of the inverse
  // grid stands for source point n - 1 - i. Cleared when GetStrokeMatch completes.
  Array2D<DTWNode> directDTW;
  Array2D<DTWNode> inverseDTW;

  explicit SqrDistanceDTWMatchingMethod(float threshold = defaultThreshold)
      : StrokeToStrokeMatchingMethod(threshold) {}

  std::string Name() const override { return "DTW SqrDistance"; }
  std::optional<StrokeMatch> GetStrokeMatch() override;
  // Fills directDTW and inverseDTW for srcStroke against tgtStroke.
  virtual void BuildDTW();

 protected:
  // After BuildDTW: whether the direct grid wins (strictly cheaper corner; ties go inverse).
  bool DirectWins() const;
  // Traces the chosen grid back from the last pair into pathA/pathB (start pair first).
  void TracePath(bool direct);

  std::vector<int> pathA_, pathB_;

 private:
  void FillInterior();
  // Padded target coordinates and the row above the current strip, kept between calls.
  std::vector<float> fillScratch_;
};

}  // namespace Orvane::GlyphRecognition
