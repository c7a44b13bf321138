#include "bench/ratio_reporter.h"

#include <cstdio>

namespace ovra::bench {
namespace {

std::vector<RatioPair>& pairs() {
  static std::vector<RatioPair> all;
  return all;
}

}  // namespace

bool registerRatio(const std::string& title, const std::string& ours, const std::string& reference) {
  pairs().push_back({title, ours, reference});
  return true;
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs)
    if (run.run_type == Run::RT_Iteration && run.iterations > 0)
      secondsPerIteration_[run.benchmark_name()] = run.GetAdjustedRealTime();
  ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  for (const RatioPair& p : pairs()) {
    const auto ours = secondsPerIteration_.find(p.ours);
    const auto ref = secondsPerIteration_.find(p.reference);
    if (ours == secondsPerIteration_.end() || ref == secondsPerIteration_.end()) continue;
    std::printf("ratio %-40s %6.2f  (%s vs %s)\n", p.title.c_str(), ref->second / ours->second,
                p.ours.c_str(), p.reference.c_str());
  }
}

}  // namespace ovra::bench
