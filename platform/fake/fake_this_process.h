#pragma once
// A process whose version, path, id and resources a test sets, and which records what it was told.

#include <map>
#include <string>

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
  bool setPriority(bool normal) override {
    normalPriority = normal;
    return true;
  }
  void suppressCriticalErrorDialogs() override { criticalErrorDialogsSuppressed = true; }

  uint32_t platformId = kPlatformNt;
  uint32_t majorVersion = 6;
  std::string path = "C:\\Ovra\\Ovra.exe";
  uint32_t id = 1234;
  std::map<int, std::string> resources;
  bool normalPriority = false;
  bool criticalErrorDialogsSuppressed = false;
};

}  // namespace ovra::platform
