#pragma once
// Benchmarks here are judged as ratios against a reference measured in the same run. A file
// registers each pair ("ours" and "reference" benchmark names, and the ratio it aims at, if any);
// after the run the reporter prints every ratio as reference time / our time, so 2.0 means twice
// as fast as the reference. With repetitions (scripts/bench interleaves them) each side counts
// its median; times are CPU times, which a loaded machine disturbs less than wall-clock ones.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace ovra::bench {

struct RatioPair {
  std::string title;
  std::string ours;
  std::string reference;
  double goal;  // 0: none
};

// Registered at static-initialisation time by the benchmark files.
bool registerRatio(const std::string& title, const std::string& ours, const std::string& reference,
                   double goal = 0);

// A line printed before the ratios (what the processor has, which kernel ran).
bool registerNote(const std::string& text);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  std::map<std::string, std::vector<double>> secondsPerIteration_;  // each repetition
  std::map<std::string, double> medians_;  // when only the aggregates are reported
};

}  // namespace ovra::bench
