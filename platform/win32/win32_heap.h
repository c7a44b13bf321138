#pragma once

#include "platform/heap.h"

namespace ovra::platform {

// The process heap (GetProcessHeap).
class Win32Heap final : public Heap {
 public:
  void* allocate(size_t size) override;
  void release(void* block) override;
};

}  // namespace ovra::platform
