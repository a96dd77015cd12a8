/*
 * Carries out the simulated user actions and keyboard notifications that the bundle asks for.
 * simulateUserAction checks the view and the action's shape, then hands each key of the action, in
 * order, to a Simulation for that view. Simulation checks the value for each key and drives the
 * view's text input or keyboard toolbar, printing a diagnostic line for each part it cannot do.
 * postKeyboardNotification maps a kind to a notification name and converts the user information
 * with userInfoFrom, which turns a well-formed "endFrame" into a rectangle.
 */
#include "platform/host/simulated_user.h"

#include <cmath>

#include "platform/foundation/notification_center.h"
#include "platform/host/diagnostic_line.h"
#include "platform/host/value_display.h"
#include "platform/uikit/keyboard.h"
#include "platform/uikit/keyboard_toolbar_control.h"
#include "platform/uikit/text_input_view.h"

namespace host {
namespace {

// Far beyond any document a test or a user deletes through; refusing more
// keeps a mistyped count from holding the main thread.
constexpr double maximumRepeat = 10'000'000;

// The default maximum is 2^53 - 1, below which a double holds every whole number exactly. For
// example, 3 passes, while 2.5 and -1 fail.
bool isCount(const Value& value, double maximum = 9'007'199'254'740'991.0) {
  if (!value.is_number()) return false;
  double number = value.get<double>();
  return std::isfinite(number) && number >= 0 && number <= maximum && std::floor(number) == number;
}

// Uses isCount's default maximum, so select and toolbar positions are not capped at maximumRepeat.
bool isCounts(const Value& value, size_t count) {
  if (!value.is_array() || value.size() != count) return false;
  for (const auto& element : value) {
    if (!isCount(element)) return false;
  }
  return true;
}

// Splits valid UTF-8 (as the engine hands text over) into its code points.
std::vector<std::string> codePoints(const std::string& text) {
  std::vector<std::string> points;
  for (size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three, else
    // four. For example, "é" as C3 A9 becomes one two-byte piece.
    size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    points.push_back(text.substr(i, length));
    i += length;
  }
  return points;
}

class Simulation {
 public:
  Simulation(uikit::View& view, std::int64_t tag) : view_(view), tag_(tag) {}

  // Each key is checked together with its value's kind; a known key with a value of the wrong
  // kind, such as {type: 3}, falls through to the "cannot do" line.
  void perform(const std::string& key, const Value& value) {
    if (key == "focus" && value.is_boolean()) return focus(value.get<bool>());
    if (key == "type" && value.is_string()) return type(value.get<std::string>());
    // The count is capped at maximumRepeat so the delete loop stays bounded; a count of 0 deletes
    // nothing.
    if (key == "deleteBackward" && isCount(value, maximumRepeat)) return deleteBackward(value.get<double>());
    if (key == "select" && isCounts(value, 2)) return select(value[0].get<double>(), value[1].get<double>());
    if (key == "tap" && isCounts(value, 2)) return toolbar(value, false);
    if (key == "pick" && isCounts(value, 3)) return toolbar(value, true);
    say("cannot do {" + shownText(key) + ": " + displayJson(value) + "}");
  }

 private:
  void say(const std::string& what) {
    printDiagnosticLine("Host.ui.simulate: tag " + std::to_string(tag_) + " " + what);
  }

  uikit::TextInputView* input() {
    auto* input = view_.simulatedTextInput();
    if (!input) say("has no text input");
    return input;
  }
  // Typing and deleting need the input to be first responder, while focus and select only need the
  // input to exist.
  uikit::TextInputView* focusedInput() {
    auto* input = this->input();
    if (input && !input->isFirstResponder()) {
      say("is not focused: the keyboard is not up");
      return nullptr;
    }
    return input;
  }

  void focus(bool focused) {
    auto* input = this->input();
    if (!input) return;
    // Failing to become first responder is reported; resigning is not checked.
    if (focused && !input->becomeFirstResponder()) say("could not become first responder");
    if (!focused) input->resignFirstResponder();
  }
  void type(const std::string& text) {
    auto* input = focusedInput();
    if (!input) return;
    // Inserting one code point at a time gives the view one insertText per key, as a keyboard
    // would.
    for (const auto& point : codePoints(text)) input->insertText(point);
  }
  void deleteBackward(double count) {
    auto* input = focusedInput();
    if (!input) return;
    for (double i = 0; i < count; ++i) input->deleteBackward();
  }
  void select(double location, double length) {
    if (auto* input = this->input()) {
      // isCounts already made both values whole and non-negative, so the casts do not round.
      input->setSelectedRange({static_cast<size_t>(location), static_cast<size_t>(length)});
    }
  }
  void toolbar(const Value& position, bool pick) {
    auto* toolbar = view_.keyboardToolbar();
    if (!toolbar) return say("has no keyboard toolbar");
    // Each index was checked as a whole count by isCounts before perform chose this method.
    auto at = [&](size_t i) { return static_cast<size_t>(position[i].get<double>()); };
    auto result = pick ? toolbar->pickItem(at(0), at(1), at(2)) : toolbar->tapItem(at(0), at(1));
    // Only noSuchItem is reported; any other result prints nothing.
    if (result == uikit::KeyboardToolbarControl::Result::noSuchItem) {
      say(std::string("has no toolbar ") + (pick ? "entry " : "item ") + displayJson(position));
    }
  }

  uikit::View& view_;
  std::int64_t tag_;
};

std::any userInfoFrom(const Value& value) {
  // Null gives an empty std::any, meaning no user information; a value that is not an object is
  // passed on as the Value itself.
  if (value.is_null()) return {};
  if (!value.is_object()) return value;
  foundation::UserInfo info;
  for (const auto& [name, member] : value.items()) {
    // Members other than "endFrame" are copied under their own names.
    if (name != "endFrame") {
      info[name] = member;
      continue;
    }
    // "endFrame" becomes a Rect only when x, y, width and height are all finite numbers. For
    // example, {x: 0, y: 500, width: 320, height: 216} does, while one with no height keeps the
    // raw Value under the same key.
    bool rect = member.is_object();
    for (const char* field : {"x", "y", "width", "height"}) {
      rect = rect && member.contains(field) && member[field].is_number() && std::isfinite(member[field].get<double>());
    }
    if (rect) {
      info[uikit::keyboardFrameEndUserInfoKey] =
          uikit::Rect{{member["x"].get<double>(), member["y"].get<double>()},
                      {member["width"].get<double>(), member["height"].get<double>()}};
    } else {
      info[uikit::keyboardFrameEndUserInfoKey] = member;
    }
  }
  return info;
}

}  // namespace

void simulateUserAction(UIManager& ui, std::int64_t tag, const Value& action) {
  auto view = ui.viewForTag(tag);
  if (!view) return printDiagnosticLine("Host.ui.simulate: no view with tag " + std::to_string(tag));
  if (!action.is_object()) return printDiagnosticLine("Host.ui.simulate: an action is an object, as {type: \"a\"}");
  Simulation simulation(*view, tag);
  // Keys run in the object's iteration order; a key that fails prints its line and the remaining
  // keys still run.
  for (const auto& [key, value] : action.items()) simulation.perform(key, value);
}

void postKeyboardNotification(const std::string& kind, const Value& userInfo) {
  const char* name = kind == "willChangeFrame" ? uikit::keyboardWillChangeFrameNotification
                     : kind == "willHide"      ? uikit::keyboardWillHideNotification
                                               : nullptr;
  if (!name) {
    return printDiagnosticLine("Host.ui.postKeyboard: the kind is \"willChangeFrame\" or \"willHide\", not \"" +
                               shownText(kind) + "\"");
  }
  // Posted with no sender object.
  foundation::NotificationCenter::defaultCenter().postNotificationName(name, nullptr, userInfoFrom(userInfo));
}

}  // namespace host
