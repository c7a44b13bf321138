#pragma once
// The test double of the process table: processes that tests put in, each with its executable,
// whether it may be opened, what the module path and the snapshot say of it and how long it takes
// to end once terminated (on the clock given), and a record of every start.

#include <map>
#include <vector>

#include "platform/clock.h"
#include "platform/processes.h"

namespace ovra::platform {

class FakeProcesses final : public Processes {
 public:
  struct Entry {
    std::string executable;
    bool openable = true;
    bool controllable = true;  // false: opening with the right to end it is refused
    bool executableKnown = true;  // false: no module path (as on Windows 9x)
    std::string snapshotName;     // the snapshot's name for it; empty: the executable's full path
    uint32_t endDelay = 0;  // milliseconds from the termination to the end
    bool terminated = false;
    uint32_t terminatedAt = 0;
    uint32_t terminateCode = 0;
    uint32_t exitCode = kStillActive;
  };
  struct Started {
    StartRequest request;
    uint32_t at;  // clock time of the start
    std::u16string wideCommandLine;  // startWide's line
    uint32_t processId = 0;
  };

  explicit FakeProcesses(Clock& clock) : clock_(clock) {}

  std::unique_ptr<Process> open(uint32_t processId, ProcessAccess access) override;
  std::unique_ptr<Process> start(const StartRequest& request) override;
  std::unique_ptr<Process> startWide(const std::u16string& commandLine) override;
  bool snapshot(std::vector<ProcessEntry>& processes) override;

  Entry& add(uint32_t processId, const std::string& executable);
  const Entry& entry(uint32_t processId) const { return processes_.at(processId); }
  Entry& entry(uint32_t processId) { return processes_.at(processId); }
  const std::vector<Started>& started() const { return started_; }
  // Makes every later start fail.
  void failStarts() { failStarts_ = true; }

 private:
  class FakeProcess;
  Clock& clock_;
  std::map<uint32_t, Entry> processes_;
  std::vector<Started> started_;
  uint32_t nextId_ = 1000;
  bool failStarts_ = false;
};

}  // namespace ovra::platform
