#pragma once

// The bytes this program holds on the heap through operator new, counted by the
// replaced global allocation functions of live_heap.cpp: the usable size of every
// block the allocator hands out, slack included.

#include <cstddef>

namespace bench {

std::size_t liveHeapBytes();

}  // namespace bench
