// Threads take whole partitions. Engine objects (glyphs) are created and destroyed on the calling
// thread only: every sample's prepared target glyph and each worker's drawing glyphs exist before
// the workers start, and a worker only refills a drawing glyph's strokes and runs the method on it.
#include "app/glyphs_tool/Evaluation.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <stdexcept>
#include <thread>

#include "glyphs/Glyph.h"
#include "glyphs/LegendreMatchingMethod.h"

namespace glyphs_tool {

namespace GR = Orvane::GlyphRecognition;

namespace {

// CPU time used by the calling thread, in microseconds, so time spent waiting for a core is not
// charged to a method. Only the difference of two calls on the same thread means anything.
double ThreadCpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

// Scrambles a 64-bit value so that neighbouring inputs, such as trials 4 and 5, give unrelated
// random seeds. The unsigned arithmetic wraps by design.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// The two lists run in parallel: samplesPerName[n] holds the samples of names[n].
struct Partition {
  std::string key;
  std::vector<std::string> names;                // sorted
  std::vector<std::vector<int>> samplesPerName;  // gesture indices, dataset order
};

// Groups the gestures by key in one pass. The index map gives each key its position in parts, and
// byName grows in step with parts. Partitions keep the order of first appearance, which matters
// because their number goes into the random seed; the inner map is what sorts the names.
std::vector<Partition> MakePartitions(const GestureDataset& ds, Partitioning how) {
  std::vector<Partition> parts;
  std::map<std::string, std::size_t> index;
  std::vector<std::map<std::string, std::vector<int>>> byName;
  for (std::size_t i = 0; i < ds.gestures.size(); ++i) {
    const Gesture& g = ds.gestures[i];
    const std::string key = how == Partitioning::Subject ? g.subject : g.subject + "/" + g.speed;
    // The size before insertion is the position a new key will take; for a known key emplace
    // changes nothing and returns the existing entry.
    auto [it, fresh] = index.emplace(key, parts.size());
    if (fresh) {
      parts.push_back({key, {}, {}});
      byName.emplace_back();
    }
    byName[it->second][g.name].push_back(static_cast<int>(i));
  }
  for (std::size_t p = 0; p < parts.size(); ++p)
    for (auto& [name, samples] : byName[p]) {
      parts[p].names.push_back(name);
      parts[p].samplesPerName.push_back(std::move(samples));
    }
  return parts;
}

// Per-thread state: one method object per method (they keep scratch state) and one drawing
// glyph per gesture name slot.
struct Worker {
  std::vector<std::unique_ptr<GR::MatchingMethod>> methods;
  std::vector<GR::GlyphPtr> drawings;
  std::vector<EvalResult> results;
};

}  // namespace

// Prepares all glyphs, lets the workers pull partitions from a shared counter, then adds up their
// private results. Only the atomic counters are written by several threads; the dataset,
// partitions and prepared targets are shared for reading.
EvalSummary RunEvaluation(const GestureDataset& ds, const EvalOptions& opt) {
  if (opt.methods.empty()) throw std::invalid_argument("no method selected");
  if (opt.trials < 1) throw std::invalid_argument("--trials must be at least 1");
  for (int t : opt.templates)
    if (t < 1) throw std::invalid_argument("template counts must be at least 1");

  const std::vector<Partition> parts = MakePartitions(ds, opt.partitioning);
  std::size_t maxNames = 0;
  for (const Partition& p : parts) maxNames = std::max(maxNames, p.names.size());

  // Targets are prepared once per sample, as the draw input prepares a drawing.
  std::vector<GR::GlyphPtr> prepared(ds.gestures.size());
  for (std::size_t i = 0; i < ds.gestures.size(); ++i) {
    std::vector<GR::StrokePtr> strokes;
    for (const auto& s : ds.gestures[i].strokes) strokes.push_back(std::make_shared<GR::Stroke>(s));
    prepared[i] = GR::Glyph::CreateGlyph(strokes, opt.sampleDistance);
    prepared[i]->name = ds.gestures[i].name;
  }

  // A thread beyond the number of partitions would have no work: 8 threads for 3 partitions become
  // 3. The lower bound of 1 keeps workers[0] valid for the merge, even with an empty dataset.
  const int threads = std::max(1, std::min<int>(opt.threads, static_cast<int>(parts.size())));
  std::vector<Worker> workers(static_cast<std::size_t>(threads));
  for (Worker& w : workers) {
    for (const MethodInfo* m : opt.methods) w.methods.push_back(m->make());
    for (std::size_t k = 0; k < maxNames; ++k)
      w.drawings.push_back(std::make_shared<GR::Glyph>("drawing"));
    // This order fixes the index used later, method * template counts + template: with 4 counts,
    // method 2 and count 1 land at 9.
    for (const MethodInfo* m : opt.methods)
      for (int t : opt.templates) w.results.push_back({m->name, t, 0, 0, 0, 0, 0});
  }

  std::atomic<int> nextPartition{0}, doneUnits{0}, shortCells{0};
  auto run = [&](Worker& w) {
    GR::GlyphArray targets;
    std::vector<int> truthSlot;  // per drawing slot: index into the partition's names
    for (int p; (p = nextPartition.fetch_add(1)) < static_cast<int>(parts.size());) {
      const Partition& part = parts[static_cast<std::size_t>(p)];
      for (std::size_t ti = 0; ti < opt.templates.size(); ++ti) {
        const int T = opt.templates[ti];
        for (int trial = 0; trial < opt.trials; ++trial) {
          // The seed depends on the options, partition, T and trial, not on the worker, so the
          // samples drawn are the same for any number of threads.
          std::mt19937_64 rng(Mix(opt.seed ^ Mix(static_cast<std::uint64_t>(p) * 1000003u +
                                                 static_cast<std::uint64_t>(T) * 7919u +
                                                 static_cast<std::uint64_t>(trial))));
          targets.clear();
          // -1 marks a name that has no drawing in this trial.
          std::vector<int> drawingSample(part.names.size(), -1);
          for (std::size_t n = 0; n < part.names.size(); ++n) {
            // A copy, because the shuffle must neither alter the shared partition nor make a trial
            // depend on the ones before it.
            std::vector<int> pool = part.samplesPerName[n];
            // One sample cannot serve as both target and drawing, so such a name is left out of
            // the trial.
            if (pool.size() < 2) continue;
            std::shuffle(pool.begin(), pool.end(), rng);
            int use = T;
            // With T = 5 and 4 samples, 3 become targets and the last is the drawing. Counting
            // only in trial 0 records the cell once rather than once per trial.
            if (static_cast<int>(pool.size()) < T + 1) {
              use = static_cast<int>(pool.size()) - 1;
              if (trial == 0) shortCells.fetch_add(1);
            }
            for (int k = 0; k < use; ++k)
              targets.push_back(
                  prepared[static_cast<std::size_t>(pool[static_cast<std::size_t>(k)])]);
            // The first sample after the targets in shuffled order, so a drawing is never compared
            // with itself.
            drawingSample[n] = pool[static_cast<std::size_t>(use)];
          }
          std::vector<char> targetStrokeCounts(64, 0);
          for (const GR::GlyphPtr& g : targets)
            if (g->Length() < 64) targetStrokeCounts[static_cast<std::size_t>(g->Length())] = 1;

          for (std::size_t mi = 0; mi < w.methods.size(); ++mi) {
            GR::MatchingMethod& method = *w.methods[mi];
            // Target coefficients belong to template preparation, not to a recognition.
            if (auto* legendre = dynamic_cast<GR::LegendreMatchingMethod*>(&method))
              legendre->SetTargets(targets);
            // Each worker writes to its own results, so no lock is needed here.
            EvalResult& res = w.results[mi * opt.templates.size() + ti];
            for (std::size_t n = 0; n < part.names.size(); ++n) {
              if (drawingSample[n] < 0) continue;
              const Gesture& g = ds.gestures[static_cast<std::size_t>(drawingSample[n])];
              GR::Glyph& drawing = *w.drawings[n];
              // The strokes are rebuilt from the raw points for every method, since normalising
              // and resampling below change the drawing in place.
              drawing.strokes.clear();
              for (const auto& s : g.strokes)
                drawing.strokes.push_back(std::make_shared<GR::Stroke>(s));

              GR::GlyphMatchPtr best;
              // The timed span covers normalising, resampling and matching; copying the strokes
              // stays outside it.
              const double t0 = ThreadCpuMicros();
              drawing.Normalize();
              drawing.Resample(opt.sampleDistance);
              const int idx = method.MultiMatch(w.drawings[n], targets, best);
              res.totalMicros += ThreadCpuMicros() - t0;

              ++res.recognitions;
              // A negative index means no target was chosen. It still counts as a recognition, so
              // it lowers the accuracy.
              if (idx >= 0 && targets[static_cast<std::size_t>(idx)]->name == g.name) ++res.correct;
              const int sc = drawing.Length();
              // The size test comes first to keep the lookup inside the 64-entry table.
              if (sc >= 64 || !targetStrokeCounts[static_cast<std::size_t>(sc)]) ++res.unmatchable;
              for (const auto& st : drawing.strokes)
                if (st->Length() < 2) {
                  // Leaving the loop at the first such stroke counts the drawing once, however
                  // many it has.
                  ++res.singlePoint;
                  break;
                }
            }
          }
        }
        // One unit is all trials of one partition at one T, which matches the total of partitions
        // times template counts that the progress loop waits for.
        doneUnits.fetch_add(1);
      }
    }
  };

  std::vector<std::thread> pool;
  for (Worker& w : workers) pool.emplace_back(run, std::ref(w));
  const int total = static_cast<int>(parts.size() * opt.templates.size());
  if (opt.progress)
    while (doneUnits.load() < total) {
      opt.progress(doneUnits.load(), total);
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
  // The results may be read only after every worker has been joined.
  for (std::thread& t : pool) t.join();
  if (opt.progress) opt.progress(total, total);

  EvalSummary summary;
  summary.partitions = static_cast<int>(parts.size());
  summary.shortCells = shortCells.load();
  // All workers built their result lists in the same order, so entries with equal index belong to
  // the same method and T and can simply be added.
  summary.results = workers[0].results;
  for (std::size_t wi = 1; wi < workers.size(); ++wi)
    for (std::size_t r = 0; r < summary.results.size(); ++r) {
      summary.results[r].recognitions += workers[wi].results[r].recognitions;
      summary.results[r].correct += workers[wi].results[r].correct;
      summary.results[r].unmatchable += workers[wi].results[r].unmatchable;
      summary.results[r].singlePoint += workers[wi].results[r].singlePoint;
      summary.results[r].totalMicros += workers[wi].results[r].totalMicros;
    }
  return summary;
}

}  // namespace glyphs_tool
