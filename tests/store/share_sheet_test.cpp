/*
 * Tests the share sheet: finding the presenter from the application delegate's window, and showing
 * an activity sheet for a file URL. The device idiom written to device.json decides whether the
 * sheet gets a popover. A missing file is only reported, and each presentation can be appended as
 * JSON to a UI log named by an environment variable.
 */
#include "store/share_sheet.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/uikit/activity_view_controller.h"
#include "platform/uikit/application.h"
#include "tests/support/temporary_device.h"
#include "tests/support/test_delegates.h"

namespace store {
namespace {

struct ShareSheet : ::testing::Test {
  // The application is shared across tests, so its delegate is cleared to stop one test's window
  // reaching the next.
  void TearDown() override { uikit::Application::sharedApplication().setDelegate(nullptr); }

  // A device of the idiom, a file to share, and the presenter.
  void makeDevice(const std::string& idiom) {
    // The idiom is read from the temporary device's device.json; "phone" and "pad" are the two
    // used here.
    std::ofstream(device.path() / "device.json") << R"({"idiom": ")" << idiom << R"("})";
    file = device.path() / "shared.txt";
    std::ofstream(file) << "x";
  }

  test_support::TemporaryDevice device;
  std::filesystem::path file;
  uikit::ViewController presenter;
};

TEST_F(ShareSheet, PresenterIsTheRootViewControllerOfTheDelegatesWindow) {
  // The presenter stays null until there is a delegate, it has a window and that window has a root
  // view controller.
  EXPECT_EQ(rootPresenter(), nullptr);
  uikit::Application::sharedApplication().setDelegate(std::make_unique<test_support::WindowlessDelegate>());
  EXPECT_EQ(rootPresenter(), nullptr);
  auto window = std::make_shared<uikit::Window>();
  uikit::Application::sharedApplication().setDelegate(std::make_unique<test_support::DelegateWithWindow>(window));
  EXPECT_EQ(rootPresenter(), nullptr);
  window->rootViewController = std::make_shared<uikit::ViewController>();
  EXPECT_EQ(rootPresenter(), window->rootViewController);
}

TEST_F(ShareSheet, PhoneSheetOffersTheFileWithoutPopover) {
  makeDevice("phone");
  presentShareSheet(foundation::URL::fileURLWithPath(file), presenter);
  auto sheet = std::dynamic_pointer_cast<uikit::ActivityViewController>(presenter.presentedViewController());
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->activityItems().size(), 1u);
  EXPECT_EQ(sheet->activityItems()[0].path(), file);
  // On a phone the sheet is shown directly, without a popover.
  EXPECT_EQ(sheet->popoverPresentationController(), nullptr);
}

TEST_F(ShareSheet, PadPopoverPointsHalfAcrossAndAQuarterDownThePresentersView) {
  makeDevice("pad");
  presenter.view()->setBounds({{0, 0}, {800, 1200}});
  presentShareSheet(foundation::URL::fileURLWithPath(file), presenter);
  auto sheet = std::dynamic_pointer_cast<uikit::ActivityViewController>(presenter.presentedViewController());
  ASSERT_TRUE(sheet);
  auto* popover = sheet->popoverPresentationController();
  ASSERT_NE(popover, nullptr);
  EXPECT_EQ(popover->sourceView, presenter.view());
  // With 800 by 1200 bounds the anchor is 800/2 = 400 across and 1200/4 = 300 down, with zero
  // size.
  EXPECT_EQ(popover->sourceRect, (uikit::Rect{{400, 300}, {0, 0}}));
  EXPECT_EQ(popover->permittedArrowDirections, uikit::popoverArrowDirectionAny);
}

TEST_F(ShareSheet, MissingFileIsReportedAndNothingIsShown) {
  makeDevice("phone");
  auto missing = device.path() / "gone.har";
  ::testing::internal::CaptureStdout();
  presentShareSheet(foundation::URL::fileURLWithPath(missing), presenter);
  // The message is printed and nothing is presented, so presentedViewController stays null.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "File not found at path: " + missing.string() + "\n");
  EXPECT_EQ(presenter.presentedViewController(), nullptr);
}

TEST_F(ShareSheet, PresentationIsAppendedToTheUiLog) {
  makeDevice("pad");
  auto log = device.path() / "ui.log";
  ::setenv("BRAMBLECOURT_UI_LOG", log.c_str(), 1);
  presentShareSheet(foundation::URL::fileURLWithPath(file), presenter);
  ::unsetenv("BRAMBLECOURT_UI_LOG");
  std::ifstream in(log);
  // The file is parsed as a single JSON value, so this presentation must have written exactly one
  // entry.
  auto entry = nlohmann::json::parse(in);
  EXPECT_EQ(entry["controller"], "UIActivityViewController");
  EXPECT_EQ(entry["animated"], true);
  // The item is logged as the absolute string of the file URL.
  EXPECT_EQ(entry["details"]["activityItems"][0], foundation::URL::fileURLWithPath(file).absoluteString());
  EXPECT_EQ(entry["details"]["popover"]["sourceRect"], nlohmann::json({410, 295, 0, 0}));
}

}  // namespace
}  // namespace store
