/*
 * Wraps malloc and free, counting attempts and live blocks; a refused attempt is counted too, so a
 * chosen failure happens once.
 */
#include "platform/fake/fake_heap.h"

#include <cstdlib>

namespace ovra::platform {

void* FakeHeap::allocate(size_t size) {
  if (++allocations_ == failAt_) return nullptr;
  // malloc(0) may return null, which callers would take for a failure.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block) ++live_;
  return block;
}

void FakeHeap::release(void* block) {
  if (!block) return;
  --live_;
  std::free(block);
}

}  // namespace ovra::platform
