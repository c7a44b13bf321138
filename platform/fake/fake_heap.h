#pragma once
// The process heap for native builds: malloc and free, so the sanitizers see every block, with a
// count of the blocks still held and a way to make one allocation fail.

#include <cstddef>
#include <cstdint>

#include "platform/heap.h"

namespace ovra::platform {

class FakeHeap final : public Heap {
 public:
  void* allocate(size_t size) override;
  void release(void* block) override;

  size_t liveBlocks() const { return live_; }
  size_t allocations() const { return allocations_; }
  // Allocation number `n` (1 = the next one) answers null; 0 turns this off.
  void failAllocation(size_t n) { failAt_ = n == 0 ? 0 : allocations_ + n; }

 private:
  size_t live_ = 0;
  size_t allocations_ = 0;
  size_t failAt_ = 0;
};

}  // namespace ovra::platform
