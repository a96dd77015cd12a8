#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/code_editor_text_view_manager.h"
#include "editor/code_editor_view.h"
#include "platform/foundation/monotonic_clock.h"
#include "platform/foundation/run_loop.h"
#include "platform/host/bridge.h"
#include "platform/host/value.h"
#include "platform/uikit/text_input_view.h"
#include "platform/uikit/window.h"
#include "tests/support/temporary_device.h"

namespace editor::testing {

// Events a view sent, as "name payload" lines.
struct EventLog {
  std::vector<std::string> lines;
  host::EventBlock block(std::string name) {
    return [this, name](host::Value payload) { lines.push_back(name + " " + payload.dump()); };
  }
};

// An editor view in a window, on the test's thread as the main thread, with
// time moved by the test clock.
class EditorViewTest : public ::testing::Test {
 protected:
  test_support::TemporaryDevice device;
  foundation::TestClock clock;
  std::shared_ptr<uikit::Window> window = std::make_shared<uikit::Window>(uikit::Rect{{0, 0}, {390, 844}});
  std::shared_ptr<CodeEditorView> view = CodeEditorView::initWithBridge(nullptr);
  EventLog events;

  EditorViewTest() { window->addSubview(view); }
  ~EditorViewTest() override { drain(); }

  // Runs what is due now on the main queue.
  static void drain() { EXPECT_EQ(foundation::RunLoop::main().run(), 0); }
  void advance(std::chrono::milliseconds by) {
    clock.advance(by);
    drain();
  }
  void listen() {
    view->setOnChangeText(events.block("change"));
    view->setOnFocus(events.block("focus"));
    view->setOnBlur(events.block("blur"));
  }
  void focus() {
    ASSERT_TRUE(view->textView().isFirstResponder() || view->simulatedTextInput()->becomeFirstResponder());
  }
  void type(const std::string& text) { view->simulatedTextInput()->insertText(text); }
};

// A bridge with the editor's manager and the host's own, and a root view in a
// window. Derived fixtures run the main queue in their destructors, while
// their own members are still there.
class EditorBridgeTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kRoot = host::Bridge::applicationRootTag;

  test_support::TemporaryDevice device;
  std::shared_ptr<uikit::Window> window = std::make_shared<uikit::Window>(uikit::Rect{{0, 0}, {390, 844}});
  std::shared_ptr<uikit::View> rootView = std::make_shared<uikit::View>();
  host::Bridge bridge{std::nullopt, classes()};
  host::UIManager& ui = *bridge.uiManager();

  EditorBridgeTest() {
    window->addSubview(rootView);
    ui.registerRootView(kRoot, rootView);
  }

  static std::vector<host::ModuleClass> classes() {
    auto all = host::builtInModuleClasses();
    all.push_back(host::moduleClass<CodeEditorTextViewManager>("CodeEditorTextViewManager"));
    return all;
  }
  static void run() { EXPECT_EQ(foundation::RunLoop::main().run(), 0); }
};

}  // namespace editor::testing
