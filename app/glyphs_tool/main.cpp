// glyphroll-glyphs: glyph recognition tools for authoring and evaluation.
//   eval  — accuracy and speed of the matching methods on a labelled gesture dataset
//   match — ranked targets of a glyph set for one drawing
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/InputFile.h"
#include "app/glyphs_tool/Evaluation.h"
#include "app/glyphs_tool/GestureDataset.h"
#include "app/glyphs_tool/MethodCatalog.h"
#include "glyphs/GlyphAssets.h"
#include "glyphs/drawing/GlyphComponents.h"

namespace GR = Orvane::GlyphRecognition;
using namespace glyphs_tool;

namespace {

constexpr float kSampleDistance = 0.05f;  // the draw input's, in normalised units
// Option ranges: a million trials already take hours; more threads than this only wait.
constexpr long long kMaxTrials = 1'000'000;
constexpr long long kMaxThreads = 256;
// ParseInt works in signed long long, so the upper half of the unsigned 64-bit seed range cannot
// be given.
constexpr long long kMaxSeed = std::numeric_limits<std::int64_t>::max();

// The text ends with the heading of the method list, so it is printed with MethodHelp() right
// after it; text added below that heading would land between heading and list.
const char* kUsage = R"(usage:
  glyphroll-glyphs eval --dataset FILE [--method NAME|all] [--templates 1,3,5,9] [--trials N]
                        [--seed S] [--partition subject|subject-speed] [--threads N] [--json]
  glyphroll-glyphs match --glyphset FILE --drawing FILE [--method NAME|all] [--assets DIR]
                         [--raw-targets]
  glyphroll-glyphs --help

eval    Runs the user-dependent protocol on a labelled dataset: per partition (one per subject
        and speed by default, --partition subject pools a subject's speeds) and per template
        count T, each trial takes T random samples of every gesture name as targets and one
        other sample per name as the drawing, both normalised and resampled at 0.05 as the draw
        input does, and compares the best target's name with the truth. Prints per method the
        accuracy for each T and the mean single-thread time per recognition (normalising and
        resampling the drawing plus MultiMatch; thread CPU time). Drawings whose stroke count
        no target has count as misses. --trials defaults to 100, --seed to 1, --threads to the
        number of processors (at most 8); results do not depend on --threads.
        --json prints {"results": [{"method", "templates", "accuracy", "mean_us"}, ...]}.
match   Matches one drawing (a glyph file in drawing units; it is normalised and resampled at
        0.05, as the draw input does) against every glyph of a glyph set file, loaded as the
        game loads it (each glyph normalised and resampled at 0.05), and prints the targets
        ranked by cost with their validity. Glyph paths in the set are relative to --assets
        (default: the folder above the set file's folder). --raw-targets matches the stored
        points as they are instead, and reports targets that are not normalised.

methods (--method, default all):
)";

// Options as typed, not yet checked: `values` maps the option name with its dashes to its raw
// text, and an absent key means the default applies.
struct Args {
  std::map<std::string, std::string> values;
  bool json = false;
  bool help = false;
  bool rawTargets = false;
};

// Reads the options from argv[first] on; main passes 2 to skip the program name and the command.
// Options in `allowed` take a value, the flags are known here by name, and everything else, stray
// words included, throws std::invalid_argument, which main turns into exit status 2.
Args Parse(int argc, char** argv, int first, const std::vector<std::string>& allowed) {
  Args a;
  for (int i = first; i < argc; ++i) {
    const std::string k = argv[i];
    if (k == "--help" || k == "-h") {
      a.help = true;
    } else if (k == "--json") {
      a.json = true;
    } else if (k == "--raw-targets") {
      a.rawTargets = true;
    } else if (std::find(allowed.begin(), allowed.end(), k) != allowed.end()) {
      // The next argument is taken as the value whatever it looks like: `--seed --json` stores
      // "--json" as the seed, and ParseInt refuses it later.
      if (i + 1 >= argc) throw std::invalid_argument(k + " needs a value");
      // The increment steps over the value so that the loop does not read it as an option. A
      // repeated option overwrites the earlier one, so the last wins.
      a.values[k] = argv[++i];
    } else {
      throw std::invalid_argument("unknown option '" + k + "'");
    }
  }
  return a;
}

// A whole number from `lo` to `hi`; words, fractions and numbers out of range are refused with
// the option's name, never wrapped or cut.
long long ParseInt(const std::string& s, const std::string& what, long long lo, long long hi) {
  long long v = 0;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, v);
  // `ptr != end` catches text that merely starts with a number: "1.5" stops at the dot and "10x"
  // at the x. A number too large for long long sets `ec`.
  if (s.empty() || ec != std::errc() || ptr != end || v < lo || v > hi)
    throw std::invalid_argument(what + " must be a whole number from " + std::to_string(lo) +
                                " to " + std::to_string(hi) + ", not '" + s + "'");
  return v;
}

// A file named on the command line must be there to read before a reader opens it.
void CheckInput(const std::string& path, const std::string& option) {
  if (std::string problem = tools::InputFileProblem(path); !problem.empty())
    throw std::runtime_error(option + " '" + path + "': " + problem);
}

// Splits at commas and keeps order and duplicates. An empty item in the middle, as in "1,,3", is
// refused by ParseInt, while a trailing comma adds no item since getline yields nothing after it.
std::vector<int> ParseList(const std::string& s) {
  std::vector<int> out;
  std::stringstream ss(s);
  for (std::string item; std::getline(ss, item, ',');) {
    out.push_back(static_cast<int>(ParseInt(item, "--templates entries", 1, 1000)));
  }
  if (out.empty()) throw std::invalid_argument("--templates needs at least one count");
  return out;
}

std::string Fixed(double v, int decimals) {
  std::ostringstream o;
  o << std::fixed << std::setprecision(decimals) << v;
  return o.str();
}

// Checks the options before it touches the dataset, so a mistyped value fails at once and not
// after a long load. Results go to stdout as JSON or a table; loading and progress messages go to
// stderr, which keeps stdout parseable.
int RunEval(const Args& a) {
  auto get = [&](const char* k, const std::string& def) {
    auto it = a.values.find(k);
    return it == a.values.end() ? def : it->second;
  };
  if (!a.values.count("--dataset")) throw std::invalid_argument("eval needs --dataset FILE");
  EvalOptions opt;
  opt.methods = SelectMethods(get("--method", "all"));
  opt.templates = ParseList(get("--templates", "1,3,5,9"));
  opt.trials = static_cast<int>(ParseInt(get("--trials", "100"), "--trials", 1, kMaxTrials));
  opt.seed = static_cast<std::uint64_t>(ParseInt(get("--seed", "1"), "--seed", 0, kMaxSeed));
  const std::string part = get("--partition", "subject-speed");
  if (part == "subject")
    opt.partitioning = Partitioning::Subject;
  else if (part != "subject-speed")
    throw std::invalid_argument("--partition must be subject or subject-speed");
  // hardware_concurrency() may return 0 when the count is unknown; the default must be at least 1
  // to pass ParseInt's range check.
  const int hw = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  opt.threads = static_cast<int>(
      ParseInt(get("--threads", std::to_string(std::min(hw, 8))), "--threads", 1, kMaxThreads));
  opt.sampleDistance = kSampleDistance;

  const std::string file = a.values.at("--dataset");
  CheckInput(file, "--dataset");
  std::cerr << "eval: loading " << file << "\n";
  engine::FileError loadError;
  const std::optional<GestureDataset> dataset = GestureDataset::Load(file, &loadError);
  if (!dataset) throw std::runtime_error(loadError.ToString());
  const GestureDataset& ds = *dataset;
  const bool tty = isatty(STDERR_FILENO);
  int lastDecile = -1;
  // Captures locals by reference, which holds because RunEvaluation is called within this
  // function. A terminal gets one line rewritten in place; a log gets a new line when pct / 10
  // changes: 7 of 40 runs is 17%, decile 1, and 8 of 40 is 20%, decile 2.
  opt.progress = [&](int done, int total) {
    const int pct = total ? done * 100 / total : 100;
    if (tty) {
      std::cerr << "\reval: " << done << "/" << total << " partition runs (" << pct << "%)"
                << std::flush;
      if (done == total) std::cerr << "\n";
    } else if (pct / 10 != lastDecile) {
      lastDecile = pct / 10;
      std::cerr << "eval: " << pct << "% of " << total << " partition runs\n";
    }
  };
  const EvalSummary s = RunEvaluation(ds, opt);

  if (a.json) {
    nlohmann::json results = nlohmann::json::array();
    for (const EvalResult& r : s.results)
      results.push_back({{"method", r.method},
                         {"templates", r.templates},
                         {"accuracy", r.Accuracy()},
                         {"mean_us", r.MeanMicros()}});
    std::cout << nlohmann::json{{"results", results}}.dump(1) << "\n";
    return 0;
  }

  std::cout << "dataset " << file << ": " << ds.gestures.size() << " gestures, " << s.partitions
            << " partitions (" << part << "), " << opt.trials << " trials, seed " << opt.seed
            << "\n";
  if (s.shortCells)
    std::cout
        << s.shortCells
        << " (partition, name, T) cells had too few samples and used all but one as targets\n";
  // `s.results` is read as one block of `nt` entries per method, in the order of opt.methods and
  // opt.templates. With the default four counts, method 2 at the third count is entry 2 * 4 + 2 =
  // 10. If RunEvaluation filled them in another order, numbers would land under the wrong
  // headings.
  const std::size_t nt = opt.templates.size();
  std::ostringstream head;
  head << std::left << std::setw(32) << "method";
  for (int t : opt.templates) head << std::right << std::setw(9) << ("T=" + std::to_string(t));
  for (int t : opt.templates) head << std::right << std::setw(11) << ("us@T=" + std::to_string(t));
  for (int t : opt.templates)
    head << std::right << std::setw(12) << ("unmatch@T=" + std::to_string(t));
  std::cout << head.str() << "\n";
  for (std::size_t m = 0; m < opt.methods.size(); ++m) {
    std::ostringstream row;
    row << std::left << std::setw(32) << opt.methods[m]->name;
    for (std::size_t t = 0; t < nt; ++t)
      row << std::right << std::setw(9) << Fixed(100 * s.results[m * nt + t].Accuracy(), 2);
    for (std::size_t t = 0; t < nt; ++t)
      row << std::right << std::setw(11) << Fixed(s.results[m * nt + t].MeanMicros(), 1);
    for (std::size_t t = 0; t < nt; ++t) {
      const EvalResult& r = s.results[m * nt + t];
      // A cell without recognitions shows 0 instead of dividing by zero.
      row << std::right << std::setw(12)
          << Fixed(r.recognitions ? 100.0 * r.unmatchable / r.recognitions : 0, 2);
    }
    std::cout << row.str() << "\n";
  }
  // Taken from the first method at the first template count alone, so the line names that T.
  if (!s.results.empty()) {
    const EvalResult& r = s.results[0];
    std::cout << "drawings with a stroke resampled to a single point (no method can compare them): "
              << Fixed(r.recognitions ? 100.0 * r.singlePoint / r.recognitions : 0, 2)
              << "% at T=" << r.templates << "\n";
  }
  std::cout << "(accuracy and drawings whose stroke count no target has, in %; mean single-thread "
               "time per\n"
               " recognition in microseconds, thread CPU time of normalising, resampling and "
               "MultiMatch)\n";
  return 0;
}

// Loads the set and the drawing, then for each chosen method prints the winner MultiMatch picks,
// followed by a table built from separate Match calls, one per target. Load failures are thrown as
// std::runtime_error, which main reports with exit status 1.
int RunMatch(const Args& a) {
  if (!a.values.count("--glyphset") || !a.values.count("--drawing"))
    throw std::invalid_argument("match needs --glyphset FILE and --drawing FILE");
  const std::filesystem::path setFile = a.values.at("--glyphset");
  // Goes up two levels: "data/sets/runes.json" gives "data". A bare file name gives an empty path.
  std::filesystem::path assets = setFile.parent_path().parent_path();
  if (a.values.count("--assets")) assets = a.values.at("--assets");
  CheckInput(setFile.string(), "--glyphset");
  CheckInput(a.values.at("--drawing"), "--drawing");
  // The game's targets are its glyphs prepared as it loads them; --raw-targets keeps the points
  // as stored.
  engine::FileError loadError;
  GR::GlyphSetPtr set = a.rawTargets ? GR::GlyphAssets::LoadGlyphSet(setFile, assets, &loadError)
                                     : GR::LoadPreparedGlyphSet(setFile, assets, &loadError);
  if (!set) throw std::runtime_error(loadError.ToString());
  GR::GlyphPtr raw = GR::GlyphAssets::LoadGlyph(a.values.at("--drawing"), &loadError);
  if (!raw) throw std::runtime_error(loadError.ToString());
  auto methods = SelectMethods(a.values.count("--method") ? a.values.at("--method") : "all");

  // The drawing is prepared even with --raw-targets, which affects the targets alone. The name is
  // then copied from the loaded glyph, as CreateGlyph is given just strokes and a distance.
  GR::GlyphPtr drawing = GR::Glyph::CreateGlyph(raw->strokes, kSampleDistance);
  drawing->name = raw->name;
  std::cout << "drawing '" << drawing->name << "': " << drawing->Length() << " stroke(s); set '"
            << set->name << "': " << set->Length() << " entries"
            << (a.rawTargets ? ", targets as stored" : ", targets prepared as the game loads them")
            << "\n";
  GR::GlyphArray targets = set->Glyphs();
  // Stored points that are not centred with their larger side 1 (within rounding) cannot compare
  // well with a normalised drawing.
  for (std::size_t i = 0; a.rawTargets && i < targets.size(); ++i) {
    const GR::GlyphPtr& g = targets[i];
    if (!g || g->Length() == 0) continue;
    // Starting from infinities lets the first point set all four bounds. Strokes without points
    // leave them infinite, so such a target fails the test below and gets the warning.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const auto& st : g->strokes)
      for (const auto& p : st->points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
      }
    const float side = std::max(maxX - minX, maxY - minY);
    // Centred means the two bounds of an axis cancel out. Points over x -0.5..0.5 and y -0.3..0.3
    // pass, with side 1 and both sums 0; x 0..1 also has side 1, but its sum is 1, so it is
    // reported.
    const bool normalised = std::fabs(side - 1) < 1e-3f && std::fabs(minX + maxX) < 1e-3f &&
                            std::fabs(minY + maxY) < 1e-3f;
    if (!normalised)
      std::cout << "warning: target " << i << " '" << g->name
                << "' is not normalised; the game normalises and resamples it when it loads it\n";
  }
  for (const MethodInfo* info : methods) {
    auto method = info->make();
    GR::GlyphMatchPtr best;
    // A negative index means no target won; it is checked before it is used to look up a name.
    const int bestIndex = method->MultiMatch(drawing, targets, best);
    struct Row {
      int index;
      GR::GlyphMatchPtr match;
    };
    std::vector<Row> rows;
    for (std::size_t i = 0; i < targets.size(); ++i)
      rows.push_back(
          {static_cast<int>(i), targets[i] ? method->Match(drawing, targets[i]) : nullptr});
    // Matched targets by cost (lower index first on ties); unmatchable ones after, in set order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) {
      const float cx = x.match ? x.match->cost : std::numeric_limits<float>::infinity();
      const float cy = y.match ? y.match->cost : std::numeric_limits<float>::infinity();
      // NaN compares false with everything, which would break the strict weak ordering
      // std::stable_sort requires, so NaN costs are put last and count as equal to each other.
      // Costs 0.2, NaN, no match, 0.1 come out as 0.1, 0.2, no match, NaN.
      if (std::isnan(cx) || std::isnan(cy)) return !std::isnan(cx) && std::isnan(cy);
      return cx < cy;
    });
    std::cout << "\n"
              << info->name << " (" << method->Name() << "), threshold " << method->threshold
              << ": best " << bestIndex;
    if (bestIndex >= 0)
      std::cout << " '" << targets[static_cast<std::size_t>(bestIndex)]->name << "'";
    std::cout << "\n  rank  index  name                     strokes        cost  valid\n";
    int rank = 0;
    for (const Row& r : rows) {
      const GR::GlyphPtr& g = targets[static_cast<std::size_t>(r.index)];
      std::ostringstream line;
      line << "  " << std::setw(4) << ++rank << "  " << std::setw(5) << r.index << "  " << std::left
           << std::setw(24) << (g ? g->name : "(empty)") << std::right << std::setw(8)
           << (g ? std::to_string(g->Length()) : "-");
      if (r.match)
        line << std::setw(12) << Fixed(r.match->cost, 5) << "  "
             << (r.match->Valid() ? "yes" : "no");
      else
        line << std::setw(12) << "no match"
             << "  -";
      std::cout << line.str() << "\n";
    }
  }
  return 0;
}

}  // namespace

// Exit status: 0 on success or requested help, 2 for a usage error, 1 for other exceptions derived
// from std::exception.
int main(int argc, char** argv) {
  try {
    // Running with no arguments prints the same help but returns 2, so a script notices that
    // nothing ran.
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
      std::cout << kUsage << MethodHelp();
      return argc < 2 ? 2 : 0;
    }
    const std::string cmd = argv[1];
    if (cmd == "eval") {
      Args a = Parse(argc, argv, 2,
                     {"--dataset", "--method", "--templates", "--trials", "--seed", "--partition",
                      "--threads"});
      if (a.help) {
        std::cout << kUsage << MethodHelp();
        return 0;
      }
      return RunEval(a);
    }
    if (cmd == "match") {
      Args a = Parse(argc, argv, 2, {"--glyphset", "--drawing", "--method", "--assets"});
      if (a.help || a.json) {
        if (a.json) throw std::invalid_argument("match has no --json output");
        std::cout << kUsage << MethodHelp();
        return 0;
      }
      return RunMatch(a);
    }
    throw std::invalid_argument("unknown command '" + cmd + "' (eval, match or --help)");
  } catch (const std::invalid_argument& e) {
    // std::invalid_argument derives from std::exception, so this handler has to stand before the
    // general one; otherwise usage errors would return 1 without the hint to --help.
    std::cerr << "glyphroll-glyphs: " << e.what() << "\n(see glyphroll-glyphs --help)\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "glyphroll-glyphs: " << e.what() << "\n";
    return 1;
  }
}
