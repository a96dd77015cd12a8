#include "capture/certificate_checks.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/calendar.h"
#include "platform/foundation/file_manager.h"
#include "tests/capture/certificate_fixture.h"

namespace capture {
namespace {

using testing::CertificateDevice;

TEST(CertificateChecks, WithoutAnAuthorityEveryCheckIsFalseAndNoLeafIsIssued) {
  CertificateDevice device;
  EXPECT_EQ(device.call(&VPNManager::isCertReady), false);
  EXPECT_EQ(device.call(&VPNManager::isCertInstalled), false);
  EXPECT_EQ(device.call(&VPNManager::isCertFullyTrusted), false);
  EXPECT_FALSE(std::filesystem::exists(device.file("leaf0.pem")));
}

TEST(CertificateChecks, InstalledAndTrustedFollowTheDeviceTrustStore) {
  CertificateDevice device;
  ASSERT_EQ(device.call(&VPNManager::createCACertAndKey), nullptr);
  EXPECT_EQ(device.call(&VPNManager::isCertReady), true);
  EXPECT_EQ(device.call(&VPNManager::isCertInstalled), false);
  EXPECT_EQ(device.call(&VPNManager::isCertFullyTrusted), false);
  EXPECT_TRUE(std::filesystem::exists(device.file("leaf0.pem")));

  device.installAuthority("installed");
  EXPECT_EQ(device.call(&VPNManager::isCertInstalled), true);
  EXPECT_EQ(device.call(&VPNManager::isCertFullyTrusted), false);

  device.installAuthority("trusted");
  EXPECT_EQ(device.call(&VPNManager::isCertInstalled), true);
  EXPECT_EQ(device.call(&VPNManager::isCertFullyTrusted), true);
}

}  // namespace
}  // namespace capture
