/*
 * Allocates uninitialized blocks from the process heap; release must get blocks from that same
 * heap.
 */
#include "platform/win32/win32_heap.h"

#include <windows.h>

namespace ovra::platform {

void* Win32Heap::allocate(size_t size) { return HeapAlloc(GetProcessHeap(), 0, size); }

void Win32Heap::release(void* block) {
  if (block) HeapFree(GetProcessHeap(), 0, block);
}

}  // namespace ovra::platform
