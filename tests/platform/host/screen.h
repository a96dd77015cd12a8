#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

#include "platform/foundation/run_loop.h"
#include "platform/host/ui_manager.h"
#include "tests/platform/host/probe_components.h"

namespace host::fixtures {

inline constexpr std::int64_t root = 1;

inline UIManager::Props props(std::initializer_list<std::pair<const char*, Value>> list) {
  UIManager::Props result;
  for (const auto& [name, value] : list) result.emplace_back(name, RawProp(value));
  return result;
}

// A UI manager with the probe and plain components and one root, used on
// the test's thread as the main thread.
struct Screen {
  probes::ProbeViewManager probes;
  ViewManager plain;
  std::shared_ptr<UIManager> ui = std::make_shared<UIManager>();
  std::shared_ptr<uikit::View> rootView = std::make_shared<uikit::View>();

  Screen() {
    ui->registerViewManager("ProbeView", probes);
    ui->registerViewManager("View", plain);
    ui->registerRootView(root, rootView);
  }
  probes::ProbeView& probe(std::int64_t tag) { return static_cast<probes::ProbeView&>(*ui->viewForTag(tag)); }
  void place(std::int64_t tag, const char* component, UIManager::Props initial = {}) {
    ASSERT_EQ(ui->createView(tag, component, root, initial), UIManager::CreateResult::created);
  }
  // Lays the root out and runs the main queue until the frames are applied.
  void layout(double width) {
    bool done = false;
    ui->layout(root, width, [&] { done = true; });
    EXPECT_EQ(foundation::RunLoop::main().run(), 0);
    EXPECT_TRUE(done);
  }
  uikit::Rect measure(std::int64_t tag) { return ui->measure(tag).value_or(uikit::Rect{{-1, -1}, {-1, -1}}); }
};

}  // namespace host::fixtures
