/*
 * Tests leaf issuing. Covered are how a host and its alternative names map to a file name in the
 * container, what an issued certificate contains, and when a stored leaf is reused or reissued.
 * Also covered are missing or replaced authority files, and hosts shaped like paths, which must
 * stay in the container. The fixture first makes the authority through the module, and tests then
 * call makeLeafCertificate directly and read the results back with OpenSSL helpers. Local helpers
 * render a leaf's subjectAltName entries, list container entries, and replace files by renaming.
 */
#include "capture/leaf_certificate.h"

#include <gtest/gtest.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <set>

#include "capture/certificate_files.h"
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
  // ASSERT inside SetUp stops the test body when the authority could not be made.
  void SetUp() override { ASSERT_EQ(device.call(&VPNManager::createCACertAndKey), nullptr); }
  CertificateDevice device;
};

TEST(LeafFileName, IsTheHostTheSeedlessHashOfTheJoinedNamesAndPemOrNoneForHostsNoFileNameHolds) {
  struct Case {
    std::string host;
    std::vector<std::string> names;
    std::optional<std::string> expected;
  };
  // A name is the host followed by a hash of the names joined with ":" and then ".pem". No names
  // hash to 0. A '*' in the host becomes '_'. A '/' or NUL in the host refuses the request.
  const Case cases[] = {
      {"leaf", {}, "leaf0.pem"},
      {"*.example.com", {"a", "b"}, "_.example.com92851557960807801.pem"},  // the hash of "a:b", in every process
      {"h", {"é😀"}, "h283747667313495544.pem"},                             // UTF-16 code units
      {"..", {}, "..0.pem"},
      {"x/y", {}, std::nullopt},
      {"../../etc/passwd", {}, std::nullopt},
      {std::string("a\0b", 3), {}, std::nullopt},
      {"x_y", {std::string("a/\0b", 4)}, "x_y5248757357205205940.pem"},  // only the host stands in the name
  };
  for (const auto& c : cases) EXPECT_EQ(leafFileName(c.host, c.names), c.expected) << c.host;
}

TEST_F(LeafCertificate, AlternativeNamesBecomeOneCriticalExtensionInListOrder) {
  // The names, in order, are a dotted-quad address, a DNS name, an IPv6 literal and a three-part
  // dotted number.
  auto files = makeLeafCertificate("*.example.com", {"10.1.2.3", "example.com", "::1", "1.2.3"});
  ASSERT_TRUE(files);
  // The leaf's key is the single child.key in the container.
  EXPECT_EQ(files->childKey, device.file("child.key"));
  EXPECT_EQ(files->leafCertificate.parent_path(), device.container());
  // The leading '*' of the host appears as '_' in the file name.
  EXPECT_EQ(files->leafCertificate.filename().string()[0], '_');

  auto leaf = readPEMCertificate(files->leafCertificate);
  ASSERT_TRUE(leaf);
  EXPECT_EQ(X509_get_version(leaf.get()), X509_VERSION_3);
  // 365 days × 86400 = 31536000 seconds.
  EXPECT_EQ(validitySpan(leaf.get()), 31536000);
  EXPECT_EQ(nameEntries(X509_get_subject_name(leaf.get())),
            (std::vector<std::string>{"C=US", "O=*.example.com", "CN=*.example.com"}));
  auto ca = readPEMCertificate(device.file("ca_cert.pem"));
  // The issuer name equals the authority's subject.
  EXPECT_EQ(X509_NAME_cmp(X509_get_issuer_name(leaf.get()), X509_get_subject_name(ca.get())), 0);
  EXPECT_EQ(X509_get_signature_nid(leaf.get()), NID_sha256WithRSAEncryption);

  ASSERT_EQ(X509_get_ext_count(leaf.get()), 1);
  X509_EXTENSION* extension = X509_get_ext(leaf.get(), 0);
  EXPECT_EQ(OBJ_obj2nid(X509_EXTENSION_get_object(extension)), NID_subject_alt_name);
  EXPECT_EQ(X509_EXTENSION_get_critical(extension), 1);
  bssl::UniquePtr<GENERAL_NAMES> names(
      static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(leaf.get(), NID_subject_alt_name, nullptr, nullptr)));
  ASSERT_TRUE(names);
  // All four names are kept, as one entry each, in the order given.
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
  // This file exists once the authority has been made, so the new leaf's serial can be compared
  // against a leaf issued earlier.
  auto other = readPEMCertificate(device.file("leaf_validity_test0.pem"));
  ASSERT_TRUE(leaf && other);
  EXPECT_EQ(X509_get_ext_count(leaf.get()), 0);
  EXPECT_NE(ASN1_INTEGER_cmp(X509_get0_serialNumber(leaf.get()), X509_get0_serialNumber(other.get())), 0);
}

TEST_F(LeafCertificate, AStoredLeafForTheSameHostAndNamesIsReturnedUnchanged) {
  auto first = makeLeafCertificate("same.test", {"same.test"});
  ASSERT_TRUE(first);
  auto bytes = readBytes(first->leafCertificate);
  auto second = makeLeafCertificate("same.test", {"same.test"});
  ASSERT_TRUE(second);
  EXPECT_EQ(second->leafCertificate, first->leafCertificate);
  // Both the path and the bytes are identical, so a stored leaf that matches is not reissued.
  EXPECT_EQ(readBytes(second->leafCertificate), bytes);
}

TEST_F(LeafCertificate, MissingKeysFailNewLeavesButNotExistingOnes) {
  ASSERT_TRUE(makeLeafCertificate("known.test", {}));
  // Removes each key in turn. A new host then fails and leaves no file, while a known host still
  // gets its stored leaf, and finally the key is restored.
  for (const char* key : {"child.key", "ca_key.key"}) {
    auto saved = readBytes(device.file(key));
    std::filesystem::remove(device.file(key));
    EXPECT_FALSE(makeLeafCertificate("new.test", {})) << key;
    EXPECT_FALSE(std::filesystem::exists(device.file(*leafFileName("new.test", {})))) << key;
    EXPECT_TRUE(makeLeafCertificate("known.test", {})) << key;
    std::ofstream(device.file(key), std::ios::binary) << saved;
  }
  // An unparseable authority certificate also refuses new leaves.
  std::ofstream(device.file("ca_cert.pem")) << "no certificate here";
  EXPECT_FALSE(makeLeafCertificate("new.test", {}));
}

TEST_F(LeafCertificate, HostsThatLookLikePathsStayInTheContainer) {
  // These map to "..0.pem", ".0.pem" and "...pem0.pem", all regular files inside the container.
  for (const std::string host : {"..", ".", "...pem"}) {
    auto files = makeLeafCertificate(host, {});
    ASSERT_TRUE(files) << host;
    EXPECT_EQ(files->leafCertificate.parent_path(), device.container()) << host;
    EXPECT_TRUE(std::filesystem::is_regular_file(files->leafCertificate)) << host;
  }
}

struct Request {
  std::string host;
  std::vector<std::string> names;
};

// The names of the leaf's subjectAltName as their bytes, "ip:" and the dotted form for an address.
std::vector<std::string> alternativeNames(X509* leaf) {
  std::vector<std::string> texts;
  bssl::UniquePtr<GENERAL_NAMES> names(
      static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(leaf, NID_subject_alt_name, nullptr, nullptr)));
  // Checking names for null makes a leaf without the extension give an empty list.
  for (size_t i = 0; names && i < sk_GENERAL_NAME_num(names.get()); ++i) {
    const GENERAL_NAME* name = sk_GENERAL_NAME_value(names.get(), i);
    const ASN1_STRING* value = name->type == GEN_IPADD ? name->d.iPAddress : name->d.dNSName;
    std::string bytes(reinterpret_cast<const char*>(ASN1_STRING_get0_data(value)), ASN1_STRING_length(value));
    // Only 4-byte addresses are rendered in dotted form. Any other length keeps its raw bytes.
    if (name->type == GEN_IPADD && bytes.size() == 4) {
      bytes = "ip:" + std::to_string(uint8_t(bytes[0])) + "." + std::to_string(uint8_t(bytes[1])) + "." +
              std::to_string(uint8_t(bytes[2])) + "." + std::to_string(uint8_t(bytes[3]));
    }
    texts.push_back(bytes);
  }
  return texts;
}

std::set<std::string> entries(const std::filesystem::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename());
  return names;
}

// Puts `bytes` at `path` as a new file, as a replacing writer does.
void replaceFile(const std::filesystem::path& path, const std::string& bytes) {
  // Writing beside the target and then renaming makes the path name a new file rather than the old
  // file with rewritten contents.
  auto temporary = path.string() + ".new";
  std::ofstream(temporary, std::ios::binary) << bytes;
  std::filesystem::rename(temporary, path);
}

TEST_F(LeafCertificate, EveryRequestGetsALeafOfItsOwnHostAndNamesOrNone) {
  enum class Stored { asMade, firstMadeLeaf, junk };
  struct Case {
    const char* what;
    std::vector<Request> made;  // before the later request, in order
    Stored stored;              // what then stands at the later request's file
    Request later;
    bool issued;
  };
  const std::string nul("a\0b", 3);
  // The made requests run first. stored then overwrites the later request's file with either the
  // first made leaf's bytes or junk. The later request is then either refused, leaving the
  // container unchanged, or it gets a leaf whose subject, names and signature belong to it.
  const Case cases[] = {
      {"a host with a slash is refused", {}, Stored::asMade, {"x/y", {}}, false},
      {"and does not answer for its look-alike", {{"x/y", {}}}, Stored::asMade, {"x_y", {}}, true},
      {"a host with a NUL is refused", {}, Stored::asMade, {nul, {}}, false},
      {"and does not answer for its look-alike", {{nul, {}}}, Stored::asMade, {"a_b", {}}, true},
      {"a lone slash is refused, not the leaf of *", {{"*", {}}}, Stored::asMade, {"/", {}}, false},
      {"the leaf of * is still its own", {{"*", {}}}, Stored::asMade, {"*", {}}, true},
      {"an underscore host is not given the leaf of *", {{"*", {}}}, Stored::asMade, {"_", {}}, true},
      {"and * then not the leaf of _", {{"_", {}}}, Stored::asMade, {"*", {}}, true},
      {"a non-ASCII host", {}, Stored::asMade, {"bücher.example", {"bücher.example", "10.0.0.1"}}, true},
      {"another host's file in its place", {{"other.test", {}}}, Stored::firstMadeLeaf, {"host.test", {}}, true},
      {"another host's file over its own, once found",
       {{"another.test", {}}, {"own.test", {}}, {"own.test", {}}},
       Stored::firstMadeLeaf,
       {"own.test", {}},
       true},
      {"other names' file in its place",
       {{"names.test", {"a.test"}}},
       Stored::firstMadeLeaf,
       {"names.test", {"b.test"}},
       true},
      {"junk in its place", {}, Stored::junk, {"junk.test", {"junk.test"}}, true},
  };
  auto ca = readPEMCertificate(device.file("ca_cert.pem"));
  ASSERT_TRUE(ca);
  bssl::UniquePtr<EVP_PKEY> caKey(X509_get_pubkey(ca.get()));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + c.later.host);
    std::vector<std::optional<LeafFiles>> made;
    for (const auto& request : c.made) made.push_back(makeLeafCertificate(request.host, request.names));
    if (c.stored != Stored::asMade) {
      // The file name comes from the later request, so another host's or other names' leaf sits
      // exactly where its own would be looked up.
      auto path = device.file(*leafFileName(c.later.host, c.later.names));
      if (c.stored == Stored::junk) {
        replaceFile(path, "not a certificate");
      } else {
        ASSERT_TRUE(made.front());
        replaceFile(path, readBytes(made.front()->leafCertificate));
      }
    }
    auto before = entries(device.container());
    auto files = makeLeafCertificate(c.later.host, c.later.names);
    if (!c.issued) {
      EXPECT_FALSE(files);
      // A refused request leaves the container's entries exactly as they were.
      EXPECT_EQ(entries(device.container()), before);
      continue;
    }
    ASSERT_TRUE(files);
    EXPECT_EQ(files->leafCertificate.parent_path(), device.container());
    auto leaf = readPEMCertificate(files->leafCertificate);
    ASSERT_TRUE(leaf);
    EXPECT_EQ(nameEntries(X509_get_subject_name(leaf.get())),
              (std::vector<std::string>{"C=US", "O=" + c.later.host, "CN=" + c.later.host}));
    auto expectedNames = c.later.names;
    // The address comes back in its "ip:" form, and other names come back as given.
    for (auto& name : expectedNames) name = name == "10.0.0.1" ? "ip:10.0.0.1" : name;
    EXPECT_EQ(alternativeNames(leaf.get()), expectedNames);
    // The leaf is signed by the authority's key, whatever was stored at its path before.
    EXPECT_EQ(X509_verify(leaf.get(), caKey.get()), 1);
  }
}

TEST_F(LeafCertificate, ReplacedAuthorityFilesAreReadAgain) {
  struct Case {
    const char* what;
    bool byRename;  // else removed and written anew, as a new authority's files are
  };
  for (const Case c : {Case{"renamed over", true}, Case{"removed and written", false}}) {
    SCOPED_TRACE(c.what);
    // Issuing a leaf under the current authority first ensures the authority files have been read
    // before they are replaced.
    auto before = makeLeafCertificate(std::string("before-") + c.what, {});
    ASSERT_TRUE(before);
    bssl::UniquePtr<RSA> rsa(RSA_new());
    bssl::UniquePtr<BIGNUM> exponent(BN_new());
    bssl::UniquePtr<EVP_PKEY> key(EVP_PKEY_new());
    // A fresh 2048-bit RSA key with exponent 65537, used below for both keys.
    ASSERT_TRUE(BN_set_word(exponent.get(), RSA_F4) && RSA_generate_key_ex(rsa.get(), 2048, exponent.get(), nullptr));
    ASSERT_TRUE(EVP_PKEY_assign_RSA(key.get(), rsa.release()));
    auto written = device.file("written.key");
    ASSERT_TRUE(writePrivateKeyPEM(written, key.get()));
    // Any certificate serves as the issuer's name; the earlier leaf's subject is known.
    const std::pair<const char*, std::string> replacements[] = {
        {"child.key", readBytes(written)},
        {"ca_key.key", readBytes(written)},
        {"ca_cert.pem", readBytes(before->leafCertificate)},
    };
    // Both keys become the new key, and the authority certificate becomes the earlier leaf, whose
    // subject is known.
    for (const auto& [name, bytes] : replacements) {
      if (c.byRename) {
        replaceFile(device.file(name), bytes);
      } else {
        std::filesystem::remove(device.file(name));
        std::ofstream(device.file(name), std::ios::binary) << bytes;
      }
    }
    auto files = makeLeafCertificate(std::string("after-") + c.what, {});
    ASSERT_TRUE(files);
    auto leaf = readPEMCertificate(files->leafCertificate);
    ASSERT_TRUE(leaf);
    bssl::UniquePtr<EVP_PKEY> leafKey(X509_get_pubkey(leaf.get()));
    // One key serves as both the child key and the authority key, so it is the leaf's public key
    // and also its signer.
    EXPECT_EQ(EVP_PKEY_cmp(leafKey.get(), key.get()), 1);  // the request's key
    EXPECT_EQ(X509_verify(leaf.get(), key.get()), 1);      // the signing key
    // The issuer is the earlier leaf's subject, which shows the replaced certificate file was read
    // again.
    EXPECT_EQ(
        nameEntries(X509_get_issuer_name(leaf.get())),
        (std::vector<std::string>{"C=US", std::string("O=before-") + c.what, std::string("CN=before-") + c.what}));
  }
}

}  // namespace
}  // namespace capture
