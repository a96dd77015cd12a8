/*
 * Tests certificate trust evaluation against a trust store kept on a temporary device. A chain to
 * a "trusted" anchor proceeds, while a chain to an "installed" anchor or to no anchor fails
 * recoverably; expiry, key usage and host mismatch each report their own key in the
 * per-certificate details. TestPKI builds certificates through the OpenSSL-style API, placeInStore
 * writes a root as PEM under Trust/<kind>, and evaluate turns a leaf into a trust object under an
 * SSL policy and returns the result with its details. Every test gets a fresh device, so the store
 * holds only what that test places.
 */
#include "platform/security/trust.h"

#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <fstream>

#include "tests/support/temporary_device.h"

namespace security {
namespace {

// Test certificates, all on one small key: the trust store cares about names,
// signatures, dates and extensions, not key sizes.
class TestPKI {
 public:
  // Every certificate carries and is signed with this one key, so a child's signature also
  // verifies against its issuer's public key and chains are told apart by names.
  TestPKI() {
    bssl::UniquePtr<RSA> rsa(RSA_new());
    bssl::UniquePtr<BIGNUM> e(BN_new());
    BN_set_word(e.get(), RSA_F4);
    RSA_generate_key_ex(rsa.get(), 1024, e.get(), nullptr);
    key_.reset(EVP_PKEY_new());
    // EVP_PKEY_assign_RSA takes ownership of the RSA object, which is why rsa must release it
    // first rather than free it at scope end.
    EVP_PKEY_assign_RSA(key_.get(), rsa.release());
  }

  struct Options {
    const char* commonName;
    const X509* issuer = nullptr;  // self-signed when null
    bool isCA = false;
    // Offsets in seconds from now, given to X509_gmtime_adj: by default valid from one minute ago
    // for one day.
    long notBefore = -60;
    long notAfter = 86400;
    const char* extendedKeyUsage = nullptr;
  };

  bssl::UniquePtr<X509> make(const Options& options) const {
    bssl::UniquePtr<X509> x509(X509_new());
    X509_set_version(x509.get(), X509_VERSION_3);
    // serial_ is mutable so make can stay const; each certificate gets the next number from 1,
    // keeping issuer-and-serial pairs distinct.
    ASN1_INTEGER_set(X509_get_serialNumber(x509.get()), ++serial_);
    X509_gmtime_adj(X509_getm_notBefore(x509.get()), options.notBefore);
    X509_gmtime_adj(X509_getm_notAfter(x509.get()), options.notAfter);
    X509_set_pubkey(x509.get(), key_.get());
    X509_NAME_add_entry_by_txt(X509_get_subject_name(x509.get()), "CN", MBSTRING_ASC,
                               reinterpret_cast<const uint8_t*>(options.commonName), -1, -1, 0);
    // With no issuer the certificate's own subject is used, making it self-issued.
    X509_set_issuer_name(x509.get(),
                         options.issuer ? X509_get_subject_name(options.issuer) : X509_get_subject_name(x509.get()));
    // Only CA certificates get basic constraints, marked critical; leaves carry none.
    if (options.isCA) addExtension(x509.get(), NID_basic_constraints, "critical,CA:TRUE");
    if (options.extendedKeyUsage) addExtension(x509.get(), NID_ext_key_usage, options.extendedKeyUsage);
    X509_sign(x509.get(), key_.get(), EVP_sha256());
    return x509;
  }

 private:
  // The certificate is set as both issuer and subject and there is no config database, so the
  // value must be a plain extension string such as "critical,CA:TRUE" or "clientAuth".
  static void addExtension(X509* x509, int nid, const char* value) {
    X509V3_CTX context{};
    X509V3_set_ctx(&context, x509, x509, nullptr, nullptr, 0);
    bssl::UniquePtr<X509_EXTENSION> extension(X509V3_EXT_nconf_nid(nullptr, &context, nid, value));
    X509_add_ext(x509, extension.get(), -1);
  }

  bssl::UniquePtr<EVP_PKEY> key_;
  mutable long serial_ = 0;
};

// Each kind directory holds one file named anchor.pem, so a second certificate placed under the
// same kind replaces the first.
void placeInStore(const test_support::TemporaryDevice& device, const char* kind, X509* certificate) {
  auto directory = device.path() / "Trust" / kind;
  std::filesystem::create_directories(directory);
  bssl::UniquePtr<BIO> bio(BIO_new_file((directory / "anchor.pem").c_str(), "w"));
  PEM_write_bio_X509(bio.get(), certificate);
}

// Serialises to DER and builds the platform certificate from those bytes; i2d_X509 allocates the
// DER buffer, which is freed with OPENSSL_free.
SecCertificateRef shared(X509* x509) {
  uint8_t* der = nullptr;
  int length = i2d_X509(x509, &der);
  auto certificate = SecCertificateCreateWithData(std::string_view(reinterpret_cast<char*>(der), length));
  OPENSSL_free(der);
  return certificate;
}

struct Outcome {
  SecTrustResultType result;
  nlohmann::json details;
};

// Checks that no result exists before evaluation, evaluates under an SSL server policy that may
// name a host, and gives the TrustResultDetails array, or null JSON when there is no result
// dictionary.
Outcome evaluate(X509* leaf, std::optional<std::string> host = std::nullopt) {
  SecTrustRef trust;
  EXPECT_EQ(SecTrustCreateWithCertificates(shared(leaf), SecPolicyCreateSSL(true, std::move(host)), &trust),
            errSecSuccess);
  EXPECT_FALSE(SecTrustCopyResult(trust));
  SecTrustResultType result = kSecTrustResultInvalid;
  EXPECT_EQ(SecTrustEvaluate(trust, &result), errSecSuccess);
  auto dictionary = SecTrustCopyResult(trust);
  return {result, dictionary ? (*dictionary)["TrustResultDetails"] : nlohmann::json()};
}

struct Trust : ::testing::Test {
  test_support::TemporaryDevice device;
  TestPKI pki;
  // Member order matters: root is built before leaf, which names root as its issuer.
  bssl::UniquePtr<X509> root = pki.make({"Root", nullptr, true});
  bssl::UniquePtr<X509> leaf = pki.make({"leaf", root.get()});
};

TEST_F(Trust, ChainToAFullyTrustedAnchorProceeds) {
  placeInStore(device, "trusted", root.get());
  auto outcome = evaluate(leaf.get());
  EXPECT_EQ(outcome.result, kSecTrustResultProceed);
  // One object per chain member, leaf then root, both empty because nothing failed.
  EXPECT_EQ(outcome.details, nlohmann::json::parse("[{}, {}]"));
  EXPECT_EQ(evaluate(root.get()).result, kSecTrustResultProceed);
}

TEST_F(Trust, ChainToAnInstalledAnchorReportsTheAnchorNotTrusted) {
  placeInStore(device, "installed", root.get());
  auto outcome = evaluate(leaf.get());
  EXPECT_EQ(outcome.result, kSecTrustResultRecoverableTrustFailure);
  // Only the root's entry, the second one, carries AnchorTrusted; the leaf's entry stays empty.
  EXPECT_EQ(outcome.details, nlohmann::json::parse(R"([{}, {"AnchorTrusted": 0}])"));
}

TEST_F(Trust, ChainReachingNoInstalledCertificateHasNoAnchorEntry) {
  auto outcome = evaluate(leaf.get());
  EXPECT_EQ(outcome.result, kSecTrustResultRecoverableTrustFailure);
  // With an empty store the chain stops at the certificate given, so there is a single entry
  // carrying MissingAnchor, and the root alone gives the same.
  EXPECT_EQ(outcome.details, nlohmann::json::parse(R"([{"MissingAnchor": 0}])"));
  EXPECT_EQ(evaluate(root.get()).details, nlohmann::json::parse(R"([{"MissingAnchor": 0}])"));
}

TEST_F(Trust, ExpiryAndPolicyFailuresCarryTheirOwnKeys) {
  placeInStore(device, "trusted", root.get());
  struct Case {
    const char* what;
    bssl::UniquePtr<X509> certificate;
    std::optional<std::string> host;
    const char* key;
  };
  // Options are positional: name, issuer, isCA, notBefore, notAfter, extended key usage; "expired"
  // is valid from two hours ago until one hour ago.
  Case cases[] = {
      {"expired", pki.make({"old", root.get(), false, -7200, -3600}), std::nullopt, "TemporalValidity"},
      {"not yet valid", pki.make({"new", root.get(), false, 3600, 7200}), std::nullopt, "TemporalValidity"},
      {"client-only usage", pki.make({"client", root.get(), false, -60, 86400, "clientAuth"}), std::nullopt,
       "KeyUsage"},
      {"another host", pki.make({"leaf", root.get()}), "other.test", "SSLHostname"},
  };
  for (auto& c : cases) {
    auto outcome = evaluate(c.certificate.get(), c.host);
    EXPECT_EQ(outcome.result, kSecTrustResultRecoverableTrustFailure) << c.what;
    // ASSERT ends the loop at the first case whose chain is not leaf plus root, before indexing
    // details.
    ASSERT_EQ(outcome.details.size(), 2u) << c.what;
    EXPECT_TRUE(outcome.details[0].contains(c.key)) << c.what << ": " << outcome.details;
    // The root is trusted, so each failure must sit on the leaf's entry and never spill onto the
    // anchor's.
    EXPECT_FALSE(outcome.details[1].contains("AnchorTrusted")) << c.what;
  }
}

// Only a whole DER certificate is accepted: a trailing byte, a missing last byte or no bytes give
// none, and a null certificate makes trust creation return errSecParam.
TEST_F(Trust, CertificatesComeOnlyFromWholeDER) {
  uint8_t* der = nullptr;
  int length = i2d_X509(leaf.get(), &der);
  std::string bytes(reinterpret_cast<char*>(der), length);
  OPENSSL_free(der);
  EXPECT_TRUE(SecCertificateCreateWithData(bytes));
  EXPECT_FALSE(SecCertificateCreateWithData(bytes + "x"));
  EXPECT_FALSE(SecCertificateCreateWithData(bytes.substr(0, bytes.size() - 1)));
  EXPECT_FALSE(SecCertificateCreateWithData(""));

  SecTrustRef trust;
  EXPECT_EQ(SecTrustCreateWithCertificates(nullptr, SecPolicyCreateSSL(true, std::nullopt), &trust), errSecParam);
}

}  // namespace
}  // namespace security
