/*
 * Tests the module's certificate checks against a fresh temporary device: readiness, the installed
 * and fully-trusted answers, certificate file parsing, trust evaluation and trust-object creation.
 * Each test builds a CertificateDevice and makes the authority through the module when it needs
 * one. To change what the trust store reports, a test copies the authority into the device's
 * Trust/installed or Trust/trusted directory. Readiness is probed by rewriting the authority
 * file's creation date and contents, and parsing by writing probe files. Evaluation and
 * trust-object creation are called directly with hand-made inputs.
 */
#include "capture/certificate_checks.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/calendar.h"
#include "platform/foundation/file_manager.h"
#include "tests/capture/certificate_fixture.h"

namespace capture {
namespace {

using testing::CertificateDevice;

// With no authority, all three promise methods resolve false rather than rejecting. Asking them
// does not leave a leaf file for host "leaf" behind.
TEST(CertificateChecks, WithoutAnAuthorityEveryCheckIsFalseAndNoLeafIsIssued) {
  CertificateDevice device;
  EXPECT_EQ(device.call(&VPNManager::isCertReady), false);
  EXPECT_EQ(device.call(&VPNManager::isCertInstalled), false);
  EXPECT_EQ(device.call(&VPNManager::isCertFullyTrusted), false);
  EXPECT_FALSE(std::filesystem::exists(device.file("leaf0.pem")));
}

TEST(CertificateChecks, InstalledAndTrustedFollowTheDeviceTrustStore) {
  CertificateDevice device;
  // The authority is made once the promise resolves with null. After that and the checks below,
  // the leaf for host "leaf" with no names exists on disk.
  ASSERT_EQ(device.call(&VPNManager::createCACertAndKey), nullptr);
  EXPECT_EQ(device.call(&VPNManager::isCertReady), true);
  EXPECT_EQ(device.call(&VPNManager::isCertInstalled), false);
  EXPECT_EQ(device.call(&VPNManager::isCertFullyTrusted), false);
  EXPECT_TRUE(std::filesystem::exists(device.file("leaf0.pem")));

  // Trust/installed makes the authority count as installed only. Trust/trusted also makes it fully
  // trusted, and installed stays true.
  device.installAuthority("installed");
  EXPECT_EQ(device.call(&VPNManager::isCertInstalled), true);
  EXPECT_EQ(device.call(&VPNManager::isCertFullyTrusted), false);

  device.installAuthority("trusted");
  EXPECT_EQ(device.call(&VPNManager::isCertInstalled), true);
  EXPECT_EQ(device.call(&VPNManager::isCertFullyTrusted), true);
}

TEST(CertificateChecks, ReadinessNeedsANonEmptyFileYoungerThanOneCalendarYear) {
  CertificateDevice device;
  ASSERT_EQ(device.call(&VPNManager::createCACertAndKey), nullptr);
  auto path = device.file("ca_cert.pem");
  auto& files = foundation::FileManager::defaultManager();
  auto now = std::chrono::system_clock::now();
  // Subtracts a calendar year rather than a fixed number of days, so the boundary follows the
  // calendar.
  auto yearAgo = foundation::Calendar::currentCalendar().dateByAddingYears(-1, now);
  ASSERT_TRUE(yearAgo);

  // Exactly one calendar year old is not ready, and one day younger is ready, so the age limit is
  // exclusive.
  ASSERT_TRUE(files.setCreationDate(path, *yearAgo));
  EXPECT_FALSE(caCertIsReady());
  ASSERT_TRUE(files.setCreationDate(path, *yearAgo + std::chrono::days(1)));
  EXPECT_TRUE(caCertIsReady());

  // Truncating to zero bytes while setting a fresh creation date shows that emptiness alone makes
  // the file not ready.
  std::ofstream(path, std::ios::trunc).close();
  ASSERT_TRUE(files.setCreationDate(path, now));
  EXPECT_FALSE(caCertIsReady());
}

TEST(CertificateChecks, FilesThatAreNoCertificateGiveFalse) {
  CertificateDevice device;
  ASSERT_EQ(device.call(&VPNManager::createCACertAndKey), nullptr);
  auto pem = testing::readBytes(device.file("ca_cert.pem"));
  // The head is 28 characters long, which is why the last case drops 28 characters of the real
  // file to reach its body.
  std::string head = "-----BEGIN CERTIFICATE-----\n", tail = "\n-----END CERTIFICATE-----\n";
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each case fails at a different stage: the length, an empty body, base64 decoding, DER parsing,
  // and a padded group placed before the rest of a real body.
  const Case cases[] = {
      {"54 bytes, too short for the armour", std::string(54, 'A')},
      {"armour around nothing", head + tail},
      {"a body that is not base64", head + "QUJD=QUJD" + tail},
      {"base64 that is no certificate", head + "SGVsbG8sIHdvcmxkIQ==" + tail},
      {"padding inside the body", head + "MA==" + pem.substr(28)},
  };
  for (const auto& c : cases) {
    // Writing in binary and truncate mode makes the file hold exactly the case's bytes, with no
    // leftovers from the previous case.
    std::ofstream(device.file("probe.pem"), std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_FALSE(readCertificateFile(device.file("probe.pem"))) << c.what;
  }
  // The real authority file still parses, so the failures above come from the bytes and not from
  // the reader.
  EXPECT_TRUE(readCertificateFile(device.file("ca_cert.pem")));

  // The installed check reads the "leaf" leaf, issued afresh when its file holds
  // no leaf; the fully-trusted check reads the authority.
  device.installAuthority("trusted");
  ASSERT_EQ(device.call(&VPNManager::isCertInstalled), true);
  // Junk in the leaf file does not make installed false. The check issues a fresh leaf in its
  // place, and that leaf parses again.
  std::ofstream(device.file("leaf0.pem"), std::ios::trunc) << std::string(54, 'A');
  EXPECT_EQ(device.call(&VPNManager::isCertInstalled), true);
  EXPECT_TRUE(readCertificateFile(device.file("leaf0.pem")));
  // The same junk in the authority file leaves readiness true, because readiness as tested above
  // depends on size and age. The fully-trusted check reads the authority, so it answers false.
  std::ofstream(device.file("ca_cert.pem"), std::ios::trunc) << std::string(54, 'A');
  EXPECT_EQ(device.call(&VPNManager::isCertReady), true);
  EXPECT_EQ(device.call(&VPNManager::isCertFullyTrusted), false);
}

TEST(CertificateChecks, InstalledReadsTheEvaluationsResultAndDetails) {
  using security::SecTrustResultType;
  // Wraps a list as the TrustResultDetails value of the evaluation's dictionary.
  auto details = [](nlohmann::json list) { return nlohmann::json{{"TrustResultDetails", std::move(list)}}; };
  struct Case {
    const char* what;
    SecTrustResultType result;
    std::optional<nlohmann::json> dictionary;
    bool installed;
  };
  // In these cases, installed is true for a proceed result. It is also true for a recoverable
  // failure whose details are an array of dictionaries with at least one AnchorTrusted of numeric
  // zero (0 or 0.0). Other keys, 1, text, a non-dictionary entry, a non-array value, a missing
  // dictionary and other results all give false.
  const Case cases[] = {
      {"proceed without a dictionary", security::kSecTrustResultProceed, std::nullopt, true},
      {"anchor not trusted", security::kSecTrustResultRecoverableTrustFailure,
       details({nlohmann::json::object(), {{"AnchorTrusted", 0}}}), true},
      {"anchor not trusted as 0.0", security::kSecTrustResultRecoverableTrustFailure,
       details({{{"AnchorTrusted", 0.0}}}), true},
      {"other keys only", security::kSecTrustResultRecoverableTrustFailure,
       details({{{"MissingAnchor", 0}}, {{"TemporalValidity", 0}}}), false},
      {"AnchorTrusted of 1", security::kSecTrustResultRecoverableTrustFailure, details({{{"AnchorTrusted", 1}}}),
       false},
      {"AnchorTrusted as text", security::kSecTrustResultRecoverableTrustFailure, details({{{"AnchorTrusted", "0"}}}),
       false},
      {"a detail that is no dictionary", security::kSecTrustResultRecoverableTrustFailure,
       details({{{"AnchorTrusted", 0}}, 7}), false},
      {"details that are no array", security::kSecTrustResultRecoverableTrustFailure,
       nlohmann::json{{"TrustResultDetails", {{"AnchorTrusted", 0}}}}, false},
      {"no dictionary", security::kSecTrustResultRecoverableTrustFailure, std::nullopt, false},
      {"unspecified", security::kSecTrustResultUnspecified, details({{{"AnchorTrusted", 0}}}), false},
      {"invalid", security::kSecTrustResultInvalid, std::nullopt, false},
  };
  for (const auto& c : cases) EXPECT_EQ(evaluationShowsInstalled(c.result, c.dictionary), c.installed) << c.what;
}

TEST(CertificateChecks, TrustObjectNeedsACertificate) {
  // Without a certificate no trust object is made. The error uses the OSStatus domain and
  // errSecParam, and it has no localized description.
  auto trust = makeSSLTrust(nullptr);
  ASSERT_TRUE(std::holds_alternative<foundation::Error>(trust));
  const auto& error = std::get<foundation::Error>(trust);
  EXPECT_EQ(error.domain, "NSOSStatusErrorDomain");
  EXPECT_EQ(error.code, security::errSecParam);
  EXPECT_FALSE(error.localizedDescription);
}

}  // namespace
}  // namespace capture
