#include "capture/certificate_authority.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>
#include <signal.h>
#include <sys/resource.h>

#include <fstream>

#include "capture/serial_number.h"
#include "platform/foundation/file_manager.h"
#include "tests/capture/certificate_fixture.h"

namespace capture {
namespace {

using testing::CertificateDevice;
using testing::nameEntries;
using testing::readBytes;
using testing::readPEMCertificate;
using testing::validitySpan;

std::chrono::system_clock::time_point utc(int year, unsigned month, unsigned day, int hour, int minute) {
  using namespace std::chrono;
  return sys_days(std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day)) + hours(hour) +
         minutes(minute);
}

std::uint64_t serialOf(const X509* certificate) {
  std::uint64_t serial = 0;
  EXPECT_TRUE(ASN1_INTEGER_get_uint64(&serial, X509_get0_serialNumber(certificate)));
  return serial;
}

TEST(CertificateAuthority, OrganisationNameUsesTheWeekBasedYearInTheDevicesZone) {
  ::setenv("TZ", "Europe/Berlin", 1);
  EXPECT_EQ(caOrganisationName(utc(2025, 3, 5, 13, 5)), "Bramblecourt (5 Mar 2025 14:05)");
  // 29 December 2025 lies in the first week of 2026.
  EXPECT_EQ(caOrganisationName(utc(2025, 12, 29, 9, 0)), "Bramblecourt (29 Dec 2026 10:00)");
  EXPECT_EQ(caOrganisationName(utc(2025, 7, 1, 22, 30)), "Bramblecourt (2 Jul 2025 0:30)");
  ::unsetenv("TZ");
}

TEST(CertificateAuthority, CreationWritesTheCertificateAndTwoIdenticalPKCS8Keys) {
  CertificateDevice device;
  ASSERT_EQ(device.call(&VPNManager::createCACertAndKey), nullptr);

  auto key = readBytes(device.file("ca_key.key"));
  EXPECT_EQ(key, readBytes(device.file("child.key")));
  EXPECT_EQ(key.rfind("-----BEGIN PRIVATE KEY-----\n", 0), 0u);
  EXPECT_TRUE(key.ends_with("-----END PRIVATE KEY-----\n"));

  // The layout the armour reader relies on: 64-character lines, each ending in one line feed.
  auto pem = readBytes(device.file("ca_cert.pem"));
  EXPECT_EQ(pem.rfind("-----BEGIN CERTIFICATE-----\n", 0), 0u);
  EXPECT_TRUE(pem.ends_with("\n-----END CERTIFICATE-----\n"));
  EXPECT_EQ(pem.find('\n', 28), 28u + 64);

  auto ca = readPEMCertificate(device.file("ca_cert.pem"));
  ASSERT_TRUE(ca);
  EXPECT_EQ(X509_get_version(ca.get()), X509_VERSION_3);
  auto serial = serialOf(ca.get());
  EXPECT_GE(serial, 1u);
  EXPECT_LE(serial, certificateSerialBound);
  EXPECT_EQ(validitySpan(ca.get()), 100LL * 31536000);
  EXPECT_EQ(ASN1_STRING_type(X509_get0_notAfter(ca.get())), V_ASN1_GENERALIZEDTIME);

  auto subject = nameEntries(X509_get_subject_name(ca.get()));
  ASSERT_EQ(subject.size(), 3u);
  EXPECT_EQ(subject[0], "C=US");
  EXPECT_EQ(subject[1].rfind("O=Bramblecourt (", 0), 0u);
  EXPECT_EQ(subject[2], "CN=" + subject[1].substr(2));
  EXPECT_EQ(X509_NAME_cmp(X509_get_subject_name(ca.get()), X509_get_issuer_name(ca.get())), 0);

  const std::pair<int, bool> extensions[] = {
      {NID_basic_constraints, true}, {NID_key_usage, false}, {NID_netscape_cert_type, false}};
  ASSERT_EQ(X509_get_ext_count(ca.get()), 3);
  for (int i = 0; i < 3; ++i) {
    X509_EXTENSION* extension = X509_get_ext(ca.get(), i);
    EXPECT_EQ(OBJ_obj2nid(X509_EXTENSION_get_object(extension)), extensions[i].first);
    EXPECT_EQ(X509_EXTENSION_get_critical(extension) == 1, extensions[i].second);
  }
  EXPECT_TRUE(X509_check_ca(ca.get()));
  EXPECT_EQ(X509_get_key_usage(ca.get()), unsigned(KU_DIGITAL_SIGNATURE | KU_KEY_CERT_SIGN | KU_CRL_SIGN));

  EXPECT_EQ(X509_get_signature_nid(ca.get()), NID_sha256WithRSAEncryption);
  bssl::UniquePtr<EVP_PKEY> publicKey(X509_get_pubkey(ca.get()));
  ASSERT_TRUE(publicKey);
  EXPECT_EQ(X509_verify(ca.get(), publicKey.get()), 1);
  const RSA* rsa = EVP_PKEY_get0_RSA(publicKey.get());
  ASSERT_TRUE(rsa);
  EXPECT_EQ(RSA_bits(rsa), 2048u);
  EXPECT_TRUE(BN_is_word(RSA_get0_e(rsa), 65537));
}

TEST(CertificateAuthority, TestLeafIsIssuedWithTheAuthoritysOwnKey) {
  CertificateDevice device;
  ASSERT_EQ(device.call(&VPNManager::createCACertAndKey), nullptr);
  auto ca = readPEMCertificate(device.file("ca_cert.pem"));
  auto leaf = readPEMCertificate(device.file("leaf_validity_test0.pem"));
  ASSERT_TRUE(ca && leaf);
  bssl::UniquePtr<EVP_PKEY> caKey(X509_get_pubkey(ca.get())), leafKey(X509_get_pubkey(leaf.get()));
  EXPECT_EQ(EVP_PKEY_cmp(caKey.get(), leafKey.get()), 1);
  EXPECT_EQ(X509_verify(leaf.get(), caKey.get()), 1);
  EXPECT_NE(serialOf(leaf.get()), serialOf(ca.get()));
}

TEST(CertificateAuthority, AReadyAuthorityIsLeftAsItIs) {
  CertificateDevice device;
  ASSERT_EQ(device.call(&VPNManager::createCACertAndKey), nullptr);
  auto certificate = readBytes(device.file("ca_cert.pem"));
  std::filesystem::remove(device.file("ca_key.key"));  // readiness looks at the certificate alone
  ASSERT_EQ(device.call(&VPNManager::createCACertAndKey), nullptr);
  EXPECT_EQ(readBytes(device.file("ca_cert.pem")), certificate);
  EXPECT_FALSE(std::filesystem::exists(device.file("ca_key.key")));
}

TEST(CertificateAuthority, AYearOldAuthorityIsReplacedWithEveryPemAndKeyEntry) {
  CertificateDevice device;
  ASSERT_EQ(device.call(&VPNManager::createCACertAndKey), nullptr);
  auto old = readBytes(device.file("ca_cert.pem"));
  for (const char* name : {"db.sqlite", "X.PEM", "old_host42.pem", ".hidden.key", "notes.pem.txt"}) {
    std::ofstream(device.file(name)) << "kept or not";
  }
  std::filesystem::create_directory(device.file("folder.pem"));
  ASSERT_TRUE(foundation::FileManager::defaultManager().setCreationDate(
      device.file("ca_cert.pem"), std::chrono::system_clock::now() - std::chrono::days(366)));

  ASSERT_EQ(device.call(&VPNManager::createCACertAndKey), nullptr);
  EXPECT_NE(readBytes(device.file("ca_cert.pem")), old);
  for (const char* gone : {"old_host42.pem", ".hidden.key", "folder.pem"}) {
    EXPECT_FALSE(std::filesystem::exists(device.file(gone))) << gone;
  }
  for (const char* kept :
       {"db.sqlite", "X.PEM", "notes.pem.txt", "ca_key.key", "child.key", "leaf_validity_test0.pem"}) {
    EXPECT_TRUE(std::filesystem::exists(device.file(kept))) << kept;
  }
  EXPECT_FALSE(std::filesystem::exists(device.file(".new.ca_cert.pem")));
}

TEST(CertificateAuthority, WithoutAContainerCreationRejectsAndShowsNothing) {
  CertificateDevice device;
  std::filesystem::remove_all(device.device().path() / "AppGroup");
  std::ofstream(device.device().path() / "AppGroup") << "not a directory";
  EXPECT_EQ(device.call(&VPNManager::createCACertAndKey), "rejected");
  EXPECT_EQ(device.root()->presentedViewController(), nullptr);
}

TEST(CertificateAuthority, AFailedWriteLeavesNoHalfAuthority) {
  CertificateDevice device;
  ASSERT_EQ(device.call(&VPNManager::createCACertAndKey), nullptr);
  ASSERT_TRUE(foundation::FileManager::defaultManager().setCreationDate(
      device.file("ca_cert.pem"), std::chrono::system_clock::now() - std::chrono::days(400)));

  auto shownBefore = device.root()->presentedViewController();

  // Room for a certificate but not for a key: the key files cannot be written.
  auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  ::getrlimit(RLIMIT_FSIZE, &previous);
  rlimit limited = previous;
  limited.rlim_cur = 1500;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  auto result = device.call(&VPNManager::createCACertAndKey);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  ::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(result, "rejected");
  for (const auto& entry : std::filesystem::directory_iterator(device.container())) {
    ADD_FAILURE() << "left behind: " << entry.path().filename();
  }
  EXPECT_EQ(device.root()->presentedViewController(), shownBefore);
  // The next call makes a whole new authority.
  EXPECT_EQ(device.call(&VPNManager::createCACertAndKey), nullptr);
  EXPECT_EQ(device.call(&VPNManager::isCertReady), true);
}

TEST(CertificateAuthority, ValiditySpanThatOverflowsFails) {
  auto key = generateCAKey();
  ASSERT_TRUE(key);
  EXPECT_FALSE(makeCACertificate(key.get(), INT64_MAX / 1000));
  EXPECT_TRUE(makeCACertificate(key.get(), 1));
}

}  // namespace
}  // namespace capture
