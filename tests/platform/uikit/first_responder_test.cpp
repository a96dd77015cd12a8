/*
 * Tests the first responder on a window's view tree. Only a view in a window that can become one
 * does, one at a time, and the keyboard shows for text input and hides otherwise; removing a
 * subtree resigns its responder. Focus changes go as JSON lines to a log named by an environment
 * variable, and simulated text input is found depth first. Field is a text input view with no
 * behaviour and Button a non-text view allowed to become first responder; KeyboardLog observes the
 * keyboard notifications on the default center for as long as it lives and records them as
 * strings.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/notification_center.h"
#include "platform/uikit/keyboard.h"
#include "platform/uikit/text_input_view.h"
#include "platform/uikit/window.h"
#include "tests/support/temporary_device.h"

namespace uikit {
namespace {

// Every editing member does nothing; the class only needs to be a text input view with its own
// className, which the UI log reports.
class Field : public TextInputView {
 public:
  std::string className() const override { return "Field"; }
  void insertText(std::string_view) override {}
  void deleteBackward() override {}
  TextRange selectedRange() const override { return {}; }
  void setSelectedRange(TextRange) override {}
};

class Button : public View {
 public:
  bool canBecomeFirstResponder() const override { return true; }
};

// Records the keyboard notifications as "show x,y,w,h" and "hide".
class KeyboardLog {
 public:
  KeyboardLog() {
    auto& center = foundation::NotificationCenter::defaultCenter();
    show_ = center.addObserverForName(
        keyboardWillChangeFrameNotification, nullptr, nullptr, [this](const foundation::Notification& notification) {
          const auto* info = notification.userInfoDictionary();
          // at throws if the end-frame key is missing and any_cast throws std::bad_any_cast if its
          // value is not a Rect; each number is truncated to int.
          auto frame = std::any_cast<Rect>(info->at(keyboardFrameEndUserInfoKey));
          entries.push_back("show " + std::to_string(int(frame.origin.x)) + "," + std::to_string(int(frame.origin.y)) +
                            "," + std::to_string(int(frame.width())) + "," + std::to_string(int(frame.height())));
        });
    hide_ = center.addObserverForName(keyboardWillHideNotification, nullptr, nullptr,
                                      [this](const foundation::Notification&) { entries.push_back("hide"); });
  }
  ~KeyboardLog() {
    foundation::NotificationCenter::defaultCenter().removeObserver(show_);
    foundation::NotificationCenter::defaultCenter().removeObserver(hide_);
  }
  std::vector<std::string> entries;

 private:
  foundation::NotificationCenter::ObserverToken show_, hide_;
};

// All three responders sit under one content view, so removing that view takes every one of them
// out of the window.
struct Screen {
  std::shared_ptr<Window> window = std::make_shared<Window>();
  std::shared_ptr<Field> a = std::make_shared<Field>();
  std::shared_ptr<Field> b = std::make_shared<Field>();
  std::shared_ptr<Button> button = std::make_shared<Button>();
  Screen() {
    auto content = std::make_shared<View>();
    window->addSubview(content);
    content->addSubview(a);
    content->addSubview(b);
    content->addSubview(button);
  }
};

TEST(FirstResponder, OnlyAViewInAWindowThatCanBecomeOne) {
  Screen screen;
  auto loose = std::make_shared<Field>();
  // A view outside any window is refused, and so is a plain View in a window, while Button needs
  // its override to be accepted.
  EXPECT_FALSE(loose->becomeFirstResponder());
  auto plain = std::make_shared<View>();
  screen.window->addSubview(plain);
  EXPECT_FALSE(plain->becomeFirstResponder());
  EXPECT_EQ(screen.window->firstResponder(), nullptr);
  // Resigning when not first responder still succeeds.
  EXPECT_TRUE(loose->resignFirstResponder());  // nothing to give up
}

TEST(FirstResponder, OneAtATimeWithTheKeyboardFollowingTextInput) {
  // The keyboard frame comes from the device's screen: width 390 and height 336 placed at y 844 -
  // 336 = 508.
  test_support::TemporaryDevice device;  // a phone: 390 x 844 points
  Screen screen;
  KeyboardLog keyboard;
  EXPECT_TRUE(screen.a->becomeFirstResponder());
  EXPECT_TRUE(screen.a->isFirstResponder());
  // Returns true again but posts nothing.
  EXPECT_TRUE(screen.a->becomeFirstResponder());  // already: no second notification
  // Moving from one text input to another posts a second show rather than a hide, and a stays in
  // place only as long as nothing else takes over.
  EXPECT_TRUE(screen.b->becomeFirstResponder());
  EXPECT_FALSE(screen.a->isFirstResponder());
  EXPECT_EQ(screen.window->firstResponder(), screen.b.get());
  EXPECT_TRUE(screen.button->becomeFirstResponder());  // not text: the keyboard goes
  EXPECT_TRUE(screen.a->becomeFirstResponder());
  EXPECT_TRUE(screen.a->resignFirstResponder());
  EXPECT_EQ(screen.window->firstResponder(), nullptr);
  // Traced: show for a, show for b, hide when the button takes over, show for a again, hide when a
  // resigns.
  EXPECT_EQ(keyboard.entries, (std::vector<std::string>{"show 0,508,390,336", "show 0,508,390,336", "hide",
                                                        "show 0,508,390,336", "hide"}));
}

TEST(FirstResponder, RemovingASubtreeResignsTheResponderInside) {
  Screen screen;
  KeyboardLog keyboard;
  ASSERT_TRUE(screen.b->becomeFirstResponder());
  // b's superview is the content view, so its whole subtree leaves the window.
  screen.b->superview()->removeFromSuperview();
  EXPECT_EQ(screen.window->firstResponder(), nullptr);
  EXPECT_FALSE(screen.b->isFirstResponder());
  EXPECT_FALSE(screen.b->becomeFirstResponder());  // no longer in a window
  // With no temporary device the same frame is reported.
  EXPECT_EQ(keyboard.entries, (std::vector<std::string>{"show 0,508,390,336", "hide"}));
}

TEST(FirstResponder, FocusChangesGoToTheUiLog) {
  // The path is unique to this process and removed first, so only this test's lines are read.
  auto log = std::filesystem::temp_directory_path() / ("ui-log-" + std::to_string(::getpid()) + ".jsonl");
  std::filesystem::remove(log);
  ::setenv("BRAMBLECOURT_UI_LOG", log.c_str(), 1);
  {
    // The screen is destroyed before the variable is unset, so every write happens while the log
    // is named, and the count below shows destruction adds no entries.
    Screen screen;
    screen.a->hostTag = 3;
    screen.a->becomeFirstResponder();
    screen.b->becomeFirstResponder();
    screen.b->resignFirstResponder();
  }
  ::unsetenv("BRAMBLECOURT_UI_LOG");
  std::ifstream in(log);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  std::filesystem::remove(log);
  // Traced: a becomes, a resigns as b takes over, b becomes, b resigns; a's tag 3 appears in both
  // of its lines, b has no tag so it is null, and an unset nativeID is written as an empty string.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0],
            (nlohmann::json{{"event", "becomeFirstResponder"}, {"view", "Field"}, {"tag", 3}, {"nativeID", ""}}));
  EXPECT_EQ(lines[1]["event"], "resignFirstResponder");
  EXPECT_EQ(lines[1]["tag"], 3);
  EXPECT_EQ(lines[2]["event"], "becomeFirstResponder");
  EXPECT_TRUE(lines[2]["tag"].is_null());
  EXPECT_EQ(lines[3]["event"], "resignFirstResponder");
}

// outer's children in order are an empty view, inner holding field, then another Field; field wins
// over the later direct child, so the search descends before moving to a later sibling.
TEST(SimulatedInput, TheKeyboardReachesTheFirstTextInputDepthFirst) {
  Screen screen;
  auto outer = std::make_shared<View>();
  auto inner = std::make_shared<View>();
  auto field = std::make_shared<Field>();
  outer->addSubview(std::make_shared<View>());
  outer->addSubview(inner);
  inner->addSubview(field);
  outer->addSubview(std::make_shared<Field>());
  EXPECT_EQ(outer->simulatedTextInput(), field.get());
  EXPECT_EQ(field->simulatedTextInput(), field.get());
  EXPECT_EQ(std::make_shared<View>()->simulatedTextInput(), nullptr);
  // A plain view with no toolbar set gives none.
  EXPECT_EQ(outer->keyboardToolbar(), nullptr);
}

}  // namespace
}  // namespace uikit
