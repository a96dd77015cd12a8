#pragma once

#include <chrono>

namespace host {

// The delay a bundle's timer waits for a `setTimeout` delay already converted
// to a number, as browsers take it: the number becomes a WebIDL `long` (NaN
// and the infinities 0, anything else truncated and wrapped modulo 2^32 into
// a signed 32-bit value) and a negative delay counts as 0. So no delay is
// longer than 2^31 - 1 ms, and none can overflow a clock's arithmetic.
std::chrono::milliseconds timerDelay(double delay);

}  // namespace host
