#pragma once

#include <cstdint>
#include <functional>

namespace capture {

// One below the largest signed 64-bit value: serials are 1 to this, inclusive.
constexpr std::uint64_t certificateSerialBound = 9223372036854775806ULL;

// A number uniform over 0 to bound - 1 (bound > 0), by the multiply-and-reject
// method over 64-bit draws from `draw`, which defaults to BoringSSL's
// cryptographically secure generator.
std::uint64_t randomBelow(std::uint64_t bound, const std::function<std::uint64_t()>& draw = {});

// A fresh certificate serial: randomBelow(certificateSerialBound) + 1.
std::uint64_t drawCertificateSerial();

}  // namespace capture
