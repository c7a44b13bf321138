/*
 * Collects times while the usual console table prints, then turns the registered pairs into ratio
 * lines. Pairs and notes wait in two static lists, filled before the run. ReportRuns files each
 * time under its benchmark's name, and Finalize looks both names of a pair up, so it has to come
 * last.
 */
#include "bench/ratio_reporter.h"

#include <algorithm>
#include <cstdio>

namespace ovra::bench {
namespace {

// A static inside a function is built on first call, so other files' static initialisers can
// register in any order.
std::vector<RatioPair>& pairs() {
  static std::vector<RatioPair> all;
  return all;
}

std::vector<std::string>& notes() {
  static std::vector<std::string> all;
  return all;
}

// Needs at least one value. An even count averages the middle two: 1, 2, 4, 9 give 3.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

bool registerRatio(const std::string& title, const std::string& ours, const std::string& reference,
                   double goal) {
  pairs().push_back({title, ours, reference, goal});
  return true;
}

bool registerNote(const std::string& text) {
  notes().push_back(text);
  return true;
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // The adjusted time is in the benchmark's own unit, so both sides of a pair must use the same
    // one.
    if (run.run_type == Run::RT_Iteration && run.iterations > 0)
      secondsPerIteration_[run.benchmark_name()].push_back(run.GetAdjustedCPUTime());
    else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
      medians_[run.run_name.str()] = run.GetAdjustedCPUTime();  // the repetitions were not shown
  }
  ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  for (const std::string& note : notes()) std::printf("%s\n", note.c_str());
  // Single repetitions win over a reported median; 0 means the benchmark did not run, and its
  // pairs are skipped.
  auto time = [&](const std::string& name) {
    const auto runs = secondsPerIteration_.find(name);
    if (runs != secondsPerIteration_.end()) return median(runs->second);
    const auto aggregate = medians_.find(name);
    return aggregate != medians_.end() ? aggregate->second : 0.0;
  };
  for (const RatioPair& p : pairs()) {
    const double ours = time(p.ours), ref = time(p.reference);
    if (ours <= 0 || ref <= 0) continue;
    const double ratio = ref / ours;
    std::printf("ratio %-48s %6.2f", p.title.c_str(), ratio);
    if (p.goal > 0) std::printf("  goal %.2f %s", p.goal, ratio >= p.goal ? "met" : "NOT met");
    std::printf("  (%s vs %s)\n", p.ours.c_str(), p.reference.c_str());
  }
}

}  // namespace ovra::bench
