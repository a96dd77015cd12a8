/*
 * Checks colour constructors by their components and colour space: system colours in /255 values,
 * alpha changes that keep the space, generic RGB black unequal to plain black, and JSON that names
 * sRGB.
 */
#include "platform/uikit/color.h"

#include <gtest/gtest.h>

#include "platform/uikit/snapshot_json.h"

namespace uikit {
namespace {

TEST(Color, SystemAndPlainColoursWithTheirSpaces) {
  struct Case {
    const char* name;
    Color color;
    Color expected;
  };
  // System colours use three-component initialisers, so their expected alpha comes from Color's
  // default.
  const Case cases[] = {
      {"system blue", Color::systemBlue(), {0, 122 / 255.0, 1}},
      {"system yellow", Color::systemYellow(), {1, 204 / 255.0, 0}},
      {"white", Color::white(), {1, 1, 1, 1}},
      {"black", Color::black(), {0, 0, 0, 1}},
      {"clear", Color::clear(), {0, 0, 0, 0}},
      {"yellow at 0.4", Color::systemYellow().withAlphaComponent(0.4), {1, 204 / 255.0, 0, 0.4}},
      {"generic black", Color::genericRGB(0, 0, 0, 0.16), {0, 0, 0, 0.16, ColorSpace::genericRGB}},
      {"generic keeps its space",
       Color::genericRGB(0, 0, 0, 1).withAlphaComponent(0.5),
       {0, 0, 0, 0.5, ColorSpace::genericRGB}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.color, c.expected) << c.name;
  // Same components in a different space: equality compares the space as well.
  EXPECT_NE(Color::genericRGB(0, 0, 0, 1), Color::black());
  EXPECT_EQ(toJson(Color::systemBlue())["colorSpace"], "sRGB");
}

}  // namespace
}  // namespace uikit
