#pragma once
// A process whose version, path, id and resources a test sets, and which records what it was told
// (the priority classes it was given, in order, and its working-set trims).

#include <map>
#include <string>
#include <vector>

#include "platform/this_process.h"

namespace ovra::platform {

class FakeThisProcess final : public ThisProcess {
 public:
  bool version(uint32_t& id, uint32_t& major) override {
    id = platformId;
    major = majorVersion;
    return true;
  }
  std::string modulePath() override { return path; }
  uint32_t processId() override { return id; }
  bool dataResource(int resourceId, const uint8_t*& data, size_t& size) override {
    const auto it = resources.find(resourceId);
    if (it == resources.end()) return false;
    data = reinterpret_cast<const uint8_t*>(it->second.data());
    size = it->second.size();
    return true;
  }
  bool setPriorityClass(PriorityClass priority) override {
    if (refusePriority) return false;
    priorityNow = priority;
    prioritiesSet.push_back(priority);
    return true;
  }
  bool priorityClass(PriorityClass& priority) override {
    priority = priorityNow;
    return !refusePriority;
  }
  void suppressCriticalErrorDialogs() override { criticalErrorDialogsSuppressed = true; }
  bool trimWorkingSet() override {
    ++workingSetTrims;
    return true;
  }

  uint32_t platformId = kPlatformNt;
  uint32_t majorVersion = 6;
  std::string path = "C:\\Ovra\\Ovra.exe";
  uint32_t id = 1234;
  std::map<int, std::string> resources;
  PriorityClass priorityNow = PriorityClass::Normal;  // as the system starts a process
  std::vector<PriorityClass> prioritiesSet;           // every class set, in order
  bool refusePriority = false;                        // the system answers no priority call
  bool criticalErrorDialogsSuppressed = false;
  int workingSetTrims = 0;  // one for each trim asked of the system
};

}  // namespace ovra::platform
