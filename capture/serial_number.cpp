/*
 * Draws uniform numbers below a bound, and certificate serials from them, using BoringSSL's
 * generator unless the caller supplies its own draw.
 */
#include "capture/serial_number.h"

#include <openssl/rand.h>

#include <cstring>

namespace capture {
namespace {

std::uint64_t secureRandom64() {
  std::uint8_t bytes[8];
  RAND_bytes(bytes, sizeof bytes);  // BoringSSL aborts rather than fail
  std::uint64_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

std::uint64_t randomBelow(std::uint64_t bound, const std::function<std::uint64_t()>& draw) {
  auto next = [&] { return draw ? draw() : secureRandom64(); };
  // The high 64 bits of draw × bound fall in 0 to bound - 1, and the low 64 bits decide whether to
  // redraw.
  unsigned __int128 m = static_cast<unsigned __int128>(next()) * bound;
  auto lo = static_cast<std::uint64_t>(m);
  if (lo < bound) {
    // Only a low word below t biases the result; for example, bound 3 gives t = 1, so only lo 0
    // redraws.
    std::uint64_t t = (0 - bound) % bound;  // (2^64 - bound) mod bound
    while (lo < t) {
      m = static_cast<unsigned __int128>(next()) * bound;
      lo = static_cast<std::uint64_t>(m);
    }
  }
  return static_cast<std::uint64_t>(m >> 64);
}

std::uint64_t drawCertificateSerial() { return randomBelow(certificateSerialBound) + 1; }

}  // namespace capture
