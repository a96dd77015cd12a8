#include "capture/leaf_certificate.h"

#include <gtest/gtest.h>
#include <openssl/x509v3.h>

#include <fstream>

#include "capture/serial_number.h"
#include "tests/capture/certificate_fixture.h"

namespace capture {
namespace {

using testing::CertificateDevice;
using testing::nameEntries;
using testing::readBytes;
using testing::readPEMCertificate;
using testing::validitySpan;

// The authority in place, ready to issue leaves.
struct LeafCertificate : ::testing::Test {
  void SetUp() override { ASSERT_EQ(device.call(&VPNManager::createCACertAndKey), nullptr); }
  CertificateDevice device;
};

TEST(LeafFileName, IsTheSafeHostTheSeedlessHashOfTheJoinedNamesAndPem) {
  struct Case {
    std::string host;
    std::vector<std::string> names;
    std::string expected;
  };
  const Case cases[] = {
      {"leaf", {}, "leaf0.pem"},
      {"*.example.com", {"a", "b"}, "_.example.com92851557960807801.pem"},  // the hash of "a:b", in every process
      {"h", {"é😀"}, "h283747667313495544.pem"},                             // UTF-16 code units
      {"../../etc/passwd", {}, ".._.._etc_passwd0.pem"},                    // never a path
      {"..", {}, "..0.pem"},
      {std::string("a\0b", 3), {}, "a_b0.pem"},
  };
  for (const auto& c : cases) EXPECT_EQ(leafFileName(c.host, c.names), c.expected) << c.host;
}

TEST_F(LeafCertificate, AlternativeNamesBecomeOneCriticalExtensionInListOrder) {
  auto files = makeLeafCertificate("*.example.com", {"10.1.2.3", "example.com", "::1", "1.2.3"});
  ASSERT_TRUE(files);
  EXPECT_EQ(files->childKey, device.file("child.key"));
  EXPECT_EQ(files->leafCertificate.parent_path(), device.container());
  EXPECT_EQ(files->leafCertificate.filename().string()[0], '_');

  auto leaf = readPEMCertificate(files->leafCertificate);
  ASSERT_TRUE(leaf);
  EXPECT_EQ(X509_get_version(leaf.get()), X509_VERSION_3);
  EXPECT_EQ(validitySpan(leaf.get()), 31536000);
  EXPECT_EQ(nameEntries(X509_get_subject_name(leaf.get())),
            (std::vector<std::string>{"C=US", "O=*.example.com", "CN=*.example.com"}));
  auto ca = readPEMCertificate(device.file("ca_cert.pem"));
  EXPECT_EQ(X509_NAME_cmp(X509_get_issuer_name(leaf.get()), X509_get_subject_name(ca.get())), 0);
  EXPECT_EQ(X509_get_signature_nid(leaf.get()), NID_sha256WithRSAEncryption);

  ASSERT_EQ(X509_get_ext_count(leaf.get()), 1);
  X509_EXTENSION* extension = X509_get_ext(leaf.get(), 0);
  EXPECT_EQ(OBJ_obj2nid(X509_EXTENSION_get_object(extension)), NID_subject_alt_name);
  EXPECT_EQ(X509_EXTENSION_get_critical(extension), 1);
  bssl::UniquePtr<GENERAL_NAMES> names(
      static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(leaf.get(), NID_subject_alt_name, nullptr, nullptr)));
  ASSERT_TRUE(names);
  ASSERT_EQ(sk_GENERAL_NAME_num(names.get()), 4u);
  const GENERAL_NAME* ip = sk_GENERAL_NAME_value(names.get(), 0);
  ASSERT_EQ(ip->type, GEN_IPADD);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(ip->d.iPAddress)),
                        ASN1_STRING_length(ip->d.iPAddress)),
            std::string("\x0a\x01\x02\x03", 4));
  const char* dnsNames[] = {"example.com", "::1", "1.2.3"};  // only four-part dotted decimal is an address
  for (int i = 0; i < 3; ++i) {
    const GENERAL_NAME* dns = sk_GENERAL_NAME_value(names.get(), i + 1);
    ASSERT_EQ(dns->type, GEN_DNS);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(dns->d.dNSName)),
                          ASN1_STRING_length(dns->d.dNSName)),
              dnsNames[i]);
  }
}

TEST_F(LeafCertificate, WithoutNamesTheLeafHasNoExtensionsAndItsOwnSerial) {
  auto files = makeLeafCertificate("plain.test", {});
  ASSERT_TRUE(files);
  auto leaf = readPEMCertificate(files->leafCertificate);
  auto other = readPEMCertificate(device.file("leaf_validity_test0.pem"));
  ASSERT_TRUE(leaf && other);
  EXPECT_EQ(X509_get_ext_count(leaf.get()), 0);
  EXPECT_NE(ASN1_INTEGER_cmp(X509_get0_serialNumber(leaf.get()), X509_get0_serialNumber(other.get())), 0);
}

TEST_F(LeafCertificate, AnExistingLeafFileIsReturnedUnreadAndUnchanged) {
  auto first = makeLeafCertificate("same.test", {"same.test"});
  ASSERT_TRUE(first);
  auto bytes = readBytes(first->leafCertificate);
  auto second = makeLeafCertificate("same.test", {"same.test"});
  ASSERT_TRUE(second);
  EXPECT_EQ(second->leafCertificate, first->leafCertificate);
  EXPECT_EQ(readBytes(second->leafCertificate), bytes);
}

TEST_F(LeafCertificate, MissingKeysFailNewLeavesButNotExistingOnes) {
  ASSERT_TRUE(makeLeafCertificate("known.test", {}));
  for (const char* key : {"child.key", "ca_key.key"}) {
    auto saved = readBytes(device.file(key));
    std::filesystem::remove(device.file(key));
    EXPECT_FALSE(makeLeafCertificate("new.test", {})) << key;
    EXPECT_FALSE(std::filesystem::exists(device.file(leafFileName("new.test", {})))) << key;
    EXPECT_TRUE(makeLeafCertificate("known.test", {})) << key;
    std::ofstream(device.file(key), std::ios::binary) << saved;
  }
  std::ofstream(device.file("ca_cert.pem")) << "no certificate here";
  EXPECT_FALSE(makeLeafCertificate("new.test", {}));
}

TEST_F(LeafCertificate, HostsThatLookLikePathsStayInTheContainer) {
  for (const std::string host : {"../escape", "..", ".", "/abs/path"}) {
    auto files = makeLeafCertificate(host, {});
    ASSERT_TRUE(files) << host;
    EXPECT_EQ(files->leafCertificate.parent_path(), device.container()) << host;
    EXPECT_TRUE(std::filesystem::is_regular_file(files->leafCertificate)) << host;
  }
}

}  // namespace
}  // namespace capture
