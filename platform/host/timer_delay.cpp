/*
 * Maps a setTimeout delay number to the milliseconds a timer waits.
 */
#include "platform/host/timer_delay.h"

#include <cmath>
#include <cstdint>

namespace host {

std::chrono::milliseconds timerDelay(double delay) {
  if (!std::isfinite(delay)) return std::chrono::milliseconds(0);
  constexpr double wrap = 4294967296.0;                 // 2^32
  double wrapped = std::fmod(std::trunc(delay), wrap);  // exact for every double
  // fmod keeps the sign of the dividend, so a negative remainder is first moved into [0, 2^32).
  // For example, 2^32 + 5 gives 5, while 2^31 and -3 wrap negative and give 0.
  if (wrapped < 0) wrapped += wrap;
  if (wrapped >= wrap / 2) wrapped -= wrap;
  return std::chrono::milliseconds(wrapped > 0 ? static_cast<std::int64_t>(wrapped) : 0);
}

}  // namespace host
