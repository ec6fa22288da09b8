#pragma once
// Evaluation: the user-dependent protocol of the published gesture recognisers on a labelled
// dataset. Per partition (subject and speed, or subject) and per template count T, each trial
// draws T random samples of every gesture name as targets and one other sample per name as the
// drawing; the drawing is recognised against all targets and the best target's name is compared
// with the truth. Drawings and targets are normalised and resampled at 0.05, as the draw input
// does.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/glyphs_tool/GestureDataset.h"
#include "app/glyphs_tool/MethodCatalog.h"

namespace glyphs_tool {

enum class Partitioning { SubjectSpeed, Subject };

struct EvalOptions {
  std::vector<const MethodInfo*> methods;
  std::vector<int> templates{1, 3, 5, 9};
  int trials = 100;
  std::uint64_t seed = 1;
  Partitioning partitioning = Partitioning::SubjectSpeed;
  int threads = 1;
  float sampleDistance = 0.05f;
  // Called on the calling thread about twice a second with (done, total) runs of one partition
  // at one template count; may be empty.
  std::function<void(int, int)> progress;
};

struct EvalResult {
  std::string method;
  int templates = 0;
  std::int64_t recognitions = 0;
  std::int64_t correct = 0;
  std::int64_t unmatchable = 0;  // drawings whose stroke count no target has
  std::int64_t singlePoint =
      0;                   // drawings with a stroke resampled to one point: no method compares it
  double totalMicros = 0;  // thread CPU time of the recognitions
  double Accuracy() const {
    return recognitions ? static_cast<double>(correct) / recognitions : 0.0;
  }
  double MeanMicros() const { return recognitions ? totalMicros / recognitions : 0.0; }
};

struct EvalSummary {
  int partitions = 0;
  std::vector<EvalResult> results;  // method-major, then templates in the order given
  // (partition, name, T) cells with too few samples for T templates plus a drawing; such a cell
  // uses all but one of its samples as templates.
  int shortCells = 0;
};

// Throws std::invalid_argument for options that cannot be run (no method, T < 1, trials < 1).
EvalSummary RunEvaluation(const GestureDataset& dataset, const EvalOptions& options);

}  // namespace glyphs_tool
