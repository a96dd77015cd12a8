#pragma once

#include <string>
#include <vector>

#include "store/json_writer.h"

namespace store {

// Writes JSON as the platform's encoder does with its default settings:
// compact (no spaces or line breaks, none at the end), members in the order
// given, "/" written as "\/", integers in decimal, UTF-8 without a byte-order
// mark. A text that is not well-formed UTF-8, or a call out of place, fails.
class FoundationJsonWriter final : public JsonWriter {
 public:
  explicit FoundationJsonWriter(std::string& output) : out_(output) {}

  Failure beginObject() override;
  Failure key(std::string_view name) override;
  Failure endObject() override;
  Failure beginArray() override;
  Failure endArray() override;
  Failure string(std::string_view utf8) override;
  Failure integer(std::int64_t value) override;

  // The bytes `string` writes for `utf8`, quotes included, so that callers can reserve.
  static size_t encodedSize(std::string_view utf8);

 private:
  enum class Container { object, array };
  struct Level {
    Container container;
    bool empty = true;
  };

  Failure beforeValue();
  Failure close(Container container, char bracket);
  Failure appendString(std::string_view utf8);

  std::string& out_;
  std::vector<Level> levels_;
  bool awaitingValue_ = false;  // a member name was written, its value not yet
  bool complete_ = false;       // the top-level value is written
};

}  // namespace store
