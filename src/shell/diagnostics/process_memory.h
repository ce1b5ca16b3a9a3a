#pragma once
// The process's heap as the C library's allocator sees it (glibc).

#include <cstddef>

namespace tess::Hexmoor::Log {

// Bytes of the heap in use.
std::size_t HeapBytesInUse();
// Gives the heap's unused memory back to the system (the closest a native program has to a
// collection of its managed heap).
void ReleaseUnusedHeap();

}  // namespace tess::Hexmoor::Log
