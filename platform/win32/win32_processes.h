#pragma once
// The processes of Windows, one system call per operation. The executable path comes from psapi,
// which older systems lack; it is looked up once, and without it the path is simply not known.

#include "platform/processes.h"

namespace ovra::platform {

class Win32Processes final : public Processes {
 public:
  Win32Processes();
  std::unique_ptr<Process> open(uint32_t processId, ProcessAccess access) override;
  std::unique_ptr<Process> start(const StartRequest& request) override;
  std::unique_ptr<Process> startWide(const std::u16string& commandLine) override;
  bool snapshot(std::vector<ProcessEntry>& processes) override;

  using ModuleFileNameFunction = unsigned long(__stdcall*)(void* process, void* module, char* name,
                                                           unsigned long size);

 private:
  ModuleFileNameFunction moduleFileName_ = nullptr;
};

}  // namespace ovra::platform
