#pragma once
// Memory from the process heap, for modules that take their own memory (the PNG decoder) rather
// than using the buffers allocated at start-up. Allocation failure is an answer (null), never an
// exception.

#include <cstddef>

namespace ovra::platform {

class Heap {
 public:
  virtual ~Heap() = default;
  // Null when the heap cannot give `size` bytes. The memory is not cleared.
  virtual void* allocate(size_t size) = 0;
  // Gives back a block from allocate; null is ignored.
  virtual void release(void* block) = 0;
};

}  // namespace ovra::platform
