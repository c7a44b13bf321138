#pragma once
// Benchmarks here are judged as ratios against a reference measured in the same run. A file
// registers each pair ("ours" and "reference" benchmark names); after the run the reporter prints
// every ratio as reference time / our time, so 2.0 means twice as fast as the reference.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace ovra::bench {

struct RatioPair {
  std::string title;
  std::string ours;
  std::string reference;
};

// Registered at static-initialisation time by the benchmark files.
bool registerRatio(const std::string& title, const std::string& ours, const std::string& reference);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  std::map<std::string, double> secondsPerIteration_;
};

}  // namespace ovra::bench
