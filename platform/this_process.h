#pragma once
// What a program asks about and of its own process: the system version, its module path and id,
// the data resources it carries, its priority, the system's error dialogs and its working set.

#include <cstddef>
#include <cstdint>
#include <string>

namespace ovra::platform {

// The process priority classes the programs set or meet; Other stands for any class they never set.
enum class PriorityClass : uint8_t { BelowNormal, Normal, AboveNormal, Other };

// GetVersionExA's platform ids.
constexpr uint32_t kPlatformWindows = 1;  // Windows 95, 98, Me
constexpr uint32_t kPlatformNt = 2;

class ThisProcess {
 public:
  virtual ~ThisProcess() = default;
  virtual bool version(uint32_t& platformId, uint32_t& majorVersion) = 0;
  // The full path of the running executable (at most 259 characters); empty on failure.
  virtual std::string modulePath() = 0;
  virtual uint32_t processId() = 0;
  // The bytes of RCDATA resource `id` of the executable; false when it has none.
  virtual bool dataResource(int id, const uint8_t*& data, size_t& size) = 0;
  virtual bool setPriorityClass(PriorityClass priority) = 0;
  // The process's priority class now; false when the system cannot tell.
  virtual bool priorityClass(PriorityClass& priority) = 0;
  // Normal priority, or below normal.
  bool setPriority(bool normal) {
    return setPriorityClass(normal ? PriorityClass::Normal : PriorityClass::BelowNormal);
  }
  // An absent drive or medium must never raise a system dialog.
  virtual void suppressCriticalErrorDialogs() = 0;
  // Hands the pages the process no longer needs back to the system, after a long operation.
  virtual bool trimWorkingSet() = 0;
};

}  // namespace ovra::platform
