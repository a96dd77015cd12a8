#pragma once

#include <chrono>
#include <thread>

namespace foundation {

// Polls `ready` for a short while before a thread goes to sleep: handing work
// between queues then costs a cache-line transfer instead of a futex wake-up,
// which matters for chatty request/response traffic such as bridge calls.
template <typename Ready>
bool spinBriefly(Ready ready, std::chrono::microseconds limit = std::chrono::microseconds(50)) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (int round = 0;; ++round) {
    if (ready()) return true;
    if ((round & 63) == 63 && std::chrono::steady_clock::now() >= deadline) return false;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
  }
}

}  // namespace foundation
