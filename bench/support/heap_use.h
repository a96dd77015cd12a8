#pragma once

#include <cstddef>

// Heap use through operator new, counted by the replacement operators of
// heap_use.cpp, which a benchmark links in by listing that file.
namespace bench {

std::size_t liveHeapBytes();
// Starts a new peak at the bytes live now; returns them.
std::size_t resetHeapPeak();
std::size_t peakHeapBytes();

}  // namespace bench
