/*
 * Reads glibc's allocator totals, adding directly mapped blocks to the arenas' bytes, and trims
 * free memory.
 */
#include "shell/diagnostics/process_memory.h"

#include <malloc.h>

namespace tess::Hexmoor::Log {

std::size_t HeapBytesInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void ReleaseUnusedHeap() { malloc_trim(0); }

}  // namespace tess::Hexmoor::Log
