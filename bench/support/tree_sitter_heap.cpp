#include <tree_sitter/api.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "bench/support/heap_use.h"

namespace {

std::atomic<std::size_t> treeSitterBytes{0};
constexpr std::size_t kHeader = alignof(std::max_align_t);

std::size_t& sizeOf(void* block) { return *static_cast<std::size_t*>(block); }

void* counted(void* block, std::size_t size) {
  if (!block) return nullptr;
  sizeOf(block) = size;
  treeSitterBytes.fetch_add(size);
  bench::noteHeapAllocation(size);
  return static_cast<char*>(block) + kHeader;
}

void release(void* pointer) {
  if (!pointer) return;
  void* block = static_cast<char*>(pointer) - kHeader;
  treeSitterBytes.fetch_sub(sizeOf(block));
  bench::noteHeapRelease(sizeOf(block));
  std::free(block);
}

void* allocate(std::size_t size) { return counted(std::malloc(size + kHeader), size); }

void* allocateZeroed(std::size_t count, std::size_t size) {
  void* pointer = allocate(count * size);
  if (pointer) std::memset(pointer, 0, count * size);
  return pointer;
}

void* reallocate(void* pointer, std::size_t size) {
  if (!pointer) return allocate(size);
  void* block = static_cast<char*>(pointer) - kHeader;
  std::size_t old = sizeOf(block);
  void* moved = std::realloc(block, size + kHeader);
  if (!moved) return nullptr;
  treeSitterBytes.fetch_sub(old);
  bench::noteHeapRelease(old);
  return counted(moved, size);
}

}  // namespace

namespace bench {

void countTreeSitterHeap() { ts_set_allocator(allocate, allocateZeroed, reallocate, release); }
std::size_t treeSitterLiveBytes() { return treeSitterBytes.load(); }

}  // namespace bench
