/*
 * Keeps a table of processes by id and hands out FakeProcess handles that refer to the table's
 * entries instead of copying them. What a test changes in an entry, or one handle does to it, is
 * therefore seen by every other handle on that id. Time comes only from the clock, so a delayed
 * end shows after the clock has moved on.
 */
#include "platform/fake/fake_processes.h"

namespace ovra::platform {

class FakeProcesses::FakeProcess final : public Process {
 public:
  FakeProcess(Clock& clock, Entry& entry) : clock_(clock), entry_(entry) {}

  bool executablePath(std::string& path) override {
    path = entry_.executableKnown ? entry_.executable : std::string();
    return entry_.executableKnown;
  }
  bool terminate(uint32_t exitCode) override {
    // A second termination is refused, and so is one for an entry whose exit code a test has
    // already set.
    if (entry_.terminated || entry_.exitCode != kStillActive) return false;
    entry_.terminated = true;
    entry_.terminatedAt = clock_.tickCount();
    entry_.terminateCode = exitCode;
    return true;
  }
  bool exitCode(uint32_t& code) override {
    // The end is worked out when asked for: terminated at tick 5000 with an endDelay of 200, the
    // code stays kStillActive at 5199 and becomes terminateCode at 5200. Storing it also takes the
    // process out of later snapshots.
    if (entry_.terminated && entry_.exitCode == kStillActive &&
        clock_.tickCount() - entry_.terminatedAt >= entry_.endDelay) {
      entry_.exitCode = entry_.terminateCode;
    }
    code = entry_.exitCode;
    return true;
  }

 private:
  Clock& clock_;
  Entry& entry_;
};

FakeProcesses::Entry& FakeProcesses::add(uint32_t processId, const std::string& executable) {
  Entry& e = processes_[processId];
  e = Entry{};
  e.executable = executable;
  return e;
}

std::unique_ptr<Process> FakeProcesses::open(uint32_t processId, ProcessAccess access) {
  const auto it = processes_.find(processId);
  if (it == processes_.end() || !it->second.openable) return nullptr;
  if (access == ProcessAccess::Control && !it->second.controllable) return nullptr;
  return std::make_unique<FakeProcess>(clock_, it->second);
}

std::unique_ptr<Process> FakeProcesses::start(const StartRequest& request) {
  if (failStarts_) return nullptr;
  // Recorded before add advances nextId_, so the record and the new entry carry the same id, 1000
  // for the first start.
  started_.push_back({request, clock_.tickCount(), {}, nextId_});
  return std::make_unique<FakeProcess>(clock_, add(nextId_++, request.applicationName));
}

std::unique_ptr<Process> FakeProcesses::startWide(const std::u16string& commandLine) {
  if (failStarts_) return nullptr;
  started_.push_back({{}, clock_.tickCount(), commandLine, nextId_});
  return std::make_unique<FakeProcess>(clock_, add(nextId_++, std::string()));
}

bool FakeProcesses::snapshot(std::vector<ProcessEntry>& processes) {
  processes.clear();
  for (const auto& [id, e] : processes_) {
    if (e.exitCode == kStillActive) processes.push_back({id, e.snapshotName.empty() ? e.executable : e.snapshotName});
  }
  return true;
}

}  // namespace ovra::platform
