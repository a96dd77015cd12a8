#include "bench/support/heap_use.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void noteAllocation(std::size_t size) {
  std::size_t now = liveBytes.fetch_add(size) + size;
  std::size_t peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

void* operator new(std::size_t size) {
  void* block = std::malloc(size + alignof(std::max_align_t));
  if (!block) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  noteAllocation(size);
  return static_cast<char*>(block) + alignof(std::max_align_t);
}
void operator delete(void* pointer) noexcept {
  if (!pointer) return;
  void* block = static_cast<char*>(pointer) - alignof(std::max_align_t);
  liveBytes.fetch_sub(*static_cast<std::size_t*>(block));
  std::free(block);
}
void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }

namespace bench {

std::size_t liveHeapBytes() { return liveBytes.load(); }
std::size_t resetHeapPeak() {
  std::size_t now = liveBytes.load();
  peakBytes.store(now);
  return now;
}
std::size_t peakHeapBytes() { return peakBytes.load(); }
void noteHeapAllocation(std::size_t size) { noteAllocation(size); }
void noteHeapRelease(std::size_t size) { liveBytes.fetch_sub(size); }

}  // namespace bench
