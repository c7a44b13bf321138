/*
 * Declares the Windows side of ThisProcess, which reports on the running process and changes its
 * settings; the class adds no fields of its own.
 */
#pragma once

#include "platform/this_process.h"

namespace ovra::platform {

class Win32ThisProcess final : public ThisProcess {
 public:
  bool version(uint32_t& platformId, uint32_t& majorVersion) override;
  std::string modulePath() override;
  uint32_t processId() override;
  bool dataResource(int id, const uint8_t*& data, size_t& size) override;
  bool setPriorityClass(PriorityClass priority) override;
  bool priorityClass(PriorityClass& priority) override;
  void suppressCriticalErrorDialogs() override;
  bool trimWorkingSet() override;
};

}  // namespace ovra::platform
