#pragma once

#include <cstddef>

namespace uikit {

// What a user can do to a keyboard toolbar: tap an item, or long-press it
// and pick an entry of its picker. Groups, items and entries count from 0.
class KeyboardToolbarControl {
 public:
  enum class Result { performed, disabled, noSuchItem };

  virtual ~KeyboardToolbarControl() = default;
  virtual Result tapItem(std::size_t group, std::size_t item) = 0;
  virtual Result pickItem(std::size_t group, std::size_t item, std::size_t index) = 0;
};

}  // namespace uikit
