#pragma once

#include <string_view>

namespace store {

// Text equality as the platform's strings compare: case-sensitive, with
// canonically equivalent Unicode forms counting as equal.
bool textsAreEqual(std::string_view a, std::string_view b);

}  // namespace store
