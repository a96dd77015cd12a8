#pragma once

#include <cstddef>

// Heap use through operator new, counted by the replacement operators of
// heap_use.cpp, which a benchmark links in by listing that file.
namespace bench {

std::size_t liveHeapBytes();
// Starts a new peak at the bytes live now; returns them.
std::size_t resetHeapPeak();
std::size_t peakHeapBytes();

// Counts the allocations of tree-sitter too (its trees, parsers and query
// cursors), which go through malloc: called first thing in `main`, before
// tree-sitter allocates anything.
void countTreeSitterHeap();
// For other counting allocators: a block of `size` bytes came or went.
void noteHeapAllocation(std::size_t size);
void noteHeapRelease(std::size_t size);
// What tree-sitter holds now, of the bytes counted above.
std::size_t treeSitterLiveBytes();

}  // namespace bench
