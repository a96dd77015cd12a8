#pragma once

#include <cstddef>
#include <string>

namespace test_support {

// `unit` written `times` times in a row: the long and deep texts the tests build.
inline std::string repeated(const std::string& unit, std::size_t times) {
  std::string text;
  text.reserve(unit.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += unit;
  return text;
}

}  // namespace test_support
