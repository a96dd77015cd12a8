/*
 * Renders a bridge value as compact JSON for diagnostic lines, capped in length. Display appends
 * pieces while its text is within maximumShownLength, and shownText then cuts the result at a
 * character boundary and marks the cut with an ellipsis. Whole floating-point numbers are shown
 * without a fraction.
 */
#include "platform/host/value_display.h"

#include <cmath>
#include <cstdint>

namespace host {
namespace {

class Display {
 public:
  std::string show(const Value& value) && {
    add(value);
    return shownText(std::move(text_));
  }

 private:
  bool full() const { return text_.size() > maximumShownLength; }

  void add(const Value& value) {
    if (full()) return;
    if (value.is_array()) {
      text_ += "[";
      for (size_t i = 0; i < value.size() && !full(); ++i) {
        if (i) text_ += ",";
        add(value[i]);
      }
      // Closing brackets are still added once the text is full; any that fall past the limit go
      // with the final cut.
      text_ += "]";
    } else if (value.is_object()) {
      text_ += "{";
      bool first = true;
      for (const auto& [name, member] : value.items()) {
        if (full()) break;
        if (!first) text_ += ",";
        first = false;
        // Names and strings are cut to one byte beyond the limit before escaping, so a long one
        // costs little yet still overflows and earns the ellipsis.
        text_ += dump(Value(name.substr(0, maximumShownLength + 1))) + ":";
        add(member);
      }
      text_ += "}";
    } else if (value.is_string()) {
      text_ += dump(Value(value.get_ref<const std::string&>().substr(0, maximumShownLength + 1)));
    } else {
      text_ += dump(withWholeNumber(value));
    }
  }

  static Value withWholeNumber(const Value& value) {
    if (!value.is_number_float()) return value;
    double number = value.get<double>();
    // Below 2^53 in magnitude every whole double converts to int64_t exactly, so 3.0 shows as 3.
    if (std::isfinite(number) && std::floor(number) == number && std::fabs(number) < 9'007'199'254'740'992.0) {
      return static_cast<std::int64_t>(number);
    }
    return value;
  }

  // A cut inside a character is shown as U+FFFD, and then cut off with the rest.
  static std::string dump(const Value& value) { return value.dump(-1, ' ', false, Value::error_handler_t::replace); }

  std::string text_;
};

}  // namespace

std::string shownText(std::string text) {
  if (text.size() <= maximumShownLength) return text;
  size_t cut = maximumShownLength;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  text.resize(cut);
  return text + "…";
}

std::string displayJson(const Value& value) { return Display().show(value); }

}  // namespace host
