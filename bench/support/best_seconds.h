#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

namespace bench {

// The fastest of `repetitions` runs of `work`, in seconds: the run least
// disturbed by the rest of the machine.
inline double bestSeconds(const std::function<void()>& work, int repetitions) {
  double best = 1e9;
  for (int i = 0; i < repetitions; ++i) {
    auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace bench
