#include "capture/serial_number.h"

#include <gtest/gtest.h>

#include <vector>

namespace capture {
namespace {

// Draws from a script, counting how many were taken.
struct ScriptedDraws {
  std::vector<std::uint64_t> values;
  size_t taken = 0;
  std::uint64_t operator()() { return values.at(taken++); }
};

TEST(RandomBelow, IsTheHighHalfOfTheProductAndRedrawsOnlyInTheBiasedBand) {
  struct Case {
    std::uint64_t bound;
    std::vector<std::uint64_t> draws;
    std::uint64_t expected;
    size_t taken;
  };
  const Case cases[] = {
      // 2^64 mod 3 = 1, so a low half of 0 is in the band and is drawn again.
      {3, {0, ~0ULL}, 2, 2},
      {3, {1ULL << 63}, 1, 1},
      {1, {0}, 0, 1},
      {certificateSerialBound, {0, 0, 1}, 0, 3},  // low halves 0 and 0 are below t = 4
      {certificateSerialBound, {~0ULL}, certificateSerialBound - 1, 1},
  };
  for (const auto& c : cases) {
    ScriptedDraws draws{c.draws};
    EXPECT_EQ(randomBelow(c.bound, std::ref(draws)), c.expected) << c.bound;
    EXPECT_EQ(draws.taken, c.taken) << c.bound;
  }
}

TEST(RandomBelow, SerialBoundLeavesABandOfFour) {
  EXPECT_EQ((0 - certificateSerialBound) % certificateSerialBound, 4u);
}

TEST(RandomBelow, SerialsStayInRangeAndDiffer) {
  std::uint64_t previous = 0;
  for (int i = 0; i < 1000; ++i) {
    auto serial = drawCertificateSerial();
    EXPECT_GE(serial, 1u);
    EXPECT_LE(serial, certificateSerialBound);
    EXPECT_NE(serial, previous);
    previous = serial;
  }
}

}  // namespace
}  // namespace capture
