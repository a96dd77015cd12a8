/*
 * Tests how creating the authority presents its install page. Presentations are recorded in a UI
 * log whose path is set in an environment variable for as long as a UiLog lives, and each line of
 * the log is one JSON object. On a phone, a web page controller opens as a page sheet. On a Mac,
 * the authority file itself is shared through an activity sheet with a popover. An installed
 * authority opens nothing, and neither does a missing window.
 */
#include "capture/install_page.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/run_loop.h"
#include "platform/foundation/url.h"
#include "tests/capture/certificate_fixture.h"

namespace capture {
namespace {

using testing::CertificateDevice;

// The presentations the UI log received while it lives.
class UiLog {
 public:
  // Overwrites any earlier value. The destructor removes the variable, so tests that run later log
  // nothing.
  explicit UiLog(const std::filesystem::path& path) : path_(path) { ::setenv("BRAMBLECOURT_UI_LOG", path.c_str(), 1); }
  ~UiLog() { ::unsetenv("BRAMBLECOURT_UI_LOG"); }
  std::vector<nlohmann::json> entries() const {
    std::vector<nlohmann::json> entries;
    std::ifstream in(path_);
    // Parses one JSON document per line. A log that was never written yields no entries.
    for (std::string line; std::getline(in, line);) entries.push_back(nlohmann::json::parse(line));
    return entries;
  }

 private:
  std::filesystem::path path_;
};

TEST(InstallPage, OnAPhoneTheDownloadPageOpensAsAPageSheetWithADoneButton) {
  CertificateDevice device;
  UiLog log(device.device().path() / "ui.log");
  ASSERT_EQ(device.call(&VPNManager::createCACertAndKey), nullptr);
  auto entries = log.entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["presenter"], "UIViewController");
  EXPECT_EQ(entries[0]["controller"], "SFSafariViewController");
  EXPECT_EQ(entries[0]["animated"], true);
  // Style 1 is the platform's page sheet and dismiss style 0 is its Done button, which is what the
  // test name expects.
  EXPECT_EQ(entries[0]["details"], (nlohmann::json{{"url", "http://localhost:16000/Bramblecourt.pem"},
                                                   {"modalPresentationStyle", 1},
                                                   {"dismissButtonStyle", 0}}));
  EXPECT_EQ(device.root()->presentedViewController()->kind(), "SFSafariViewController");

  // Asked again while ready but not installed, the page opens again.
  ASSERT_EQ(device.call(&VPNManager::createCACertAndKey), nullptr);
  // Each call made while the authority is ready but not installed presents the page again.
  EXPECT_EQ(log.entries().size(), 2u);
}

TEST(InstallPage, OnAMacTheAuthorityFileItselfIsShared) {
  CertificateDevice device(R"({"idiom": "pad", "iOSAppOnMac": true})");
  UiLog log(device.device().path() / "ui.log");
  ASSERT_EQ(device.call(&VPNManager::createCACertAndKey), nullptr);
  auto entries = log.entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["controller"], "UIActivityViewController");
  EXPECT_EQ(entries[0]["details"]["activityItems"],
            nlohmann::json::array({foundation::URL::fileURLWithPath(device.file("ca_cert.pem")).absoluteString()}));
  EXPECT_EQ(entries[0]["details"]["popover"]["sourceRect"], nlohmann::json({410, 295, 0, 0}));
}

TEST(InstallPage, OnAMacAMissingAuthorityFileIsReportedAndNothingShown) {
  CertificateDevice device(R"({"iOSAppOnMac": true})");
  UiLog log(device.device().path() / "ui.log");
  ::testing::internal::CaptureStdout();
  // Called directly, without making the authority, so the authority file is absent.
  openCACertInstallPage();
  foundation::RunLoop::main().run();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "File not found at path: " + device.file("ca_cert.pem").string() + "\n");
  EXPECT_TRUE(log.entries().empty());
}

TEST(InstallPage, AnInstalledAuthorityOpensNothing) {
  CertificateDevice device;
  ASSERT_EQ(device.call(&VPNManager::createCACertAndKey), nullptr);
  device.installAuthority("installed");
  // The log is attached only after installing, so it can record only the second call's
  // presentations.
  UiLog log(device.device().path() / "ui.log");
  ASSERT_EQ(device.call(&VPNManager::createCACertAndKey), nullptr);
  EXPECT_TRUE(log.entries().empty());
}

TEST(InstallPage, WithoutAWindowNothingIsShownOrPrinted) {
  CertificateDevice device;
  // With no delegate there is no window to present on. The call still resolves null and prints
  // nothing.
  uikit::Application::sharedApplication().setDelegate(nullptr);
  UiLog log(device.device().path() / "ui.log");
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(device.call(&VPNManager::createCACertAndKey), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(log.entries().empty());
}

}  // namespace
}  // namespace capture
