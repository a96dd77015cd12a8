/*
 * Makes a certificate authority's key and certificate and installs them as files in the app group
 * container. generateCAKey makes the RSA key; makeCACertificate builds an unsigned version-3
 * certificate around it whose issuer is its own subject, stamped with an organisation name from
 * caOrganisationName. replaceCertificateAuthority deletes the container's old ".pem" and ".key"
 * files, then writes the certificate once and the key twice under temporary names before renaming
 * them into place. Most failure paths clear the OpenSSL error queue before returning null or
 * false.
 */
#include "capture/certificate_authority.h"

#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <array>
#include <optional>
#include <vector>

#include "capture/certificate_files.h"
#include "capture/serial_number.h"
#include "capture/subject_name.h"
#include "platform/foundation/date_formatter.h"
#include "platform/foundation/file_manager.h"
#include "store/app_group_container.h"

namespace capture {
namespace {

constexpr int caKeyBits = 2048;
// Years of 365 days with no leap days: 10 years gives 315,360,000 seconds.
constexpr std::int64_t secondsPerYear = 3600LL * 24 * 365;

bool setSerial(X509* certificate) {
  // Succeeds only when ASN1_INTEGER_set reports 1, after the drawn serial is narrowed to long.
  return ASN1_INTEGER_set(X509_get_serialNumber(certificate), static_cast<long>(drawCertificateSerial())) == 1;
}

// Configuration-string extensions, each built with the certificate as its own
// issuer and subject and appended in turn.
bool addCAExtensions(X509* certificate) {
  struct Extension {
    int nid;
    const char* value;
  };
  constexpr std::array<Extension, 3> extensions{{
      {NID_basic_constraints, "critical,CA:TRUE"},
      {NID_key_usage, "digitalSignature, keyCertSign, cRLSign"},
      {NID_netscape_cert_type, "sslCA"},
  }};
  for (const auto& [nid, value] : extensions) {
    X509V3_CTX context{};
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    // This BoringSSL declares but does not export X509V3_EXT_conf_nid; the
    // nconf form without a database is the same call.
    bssl::UniquePtr<X509_EXTENSION> extension(X509V3_EXT_nconf_nid(nullptr, &context, nid, value));
    // Index -1 appends at the end; the first extension that cannot be built or added stops with
    // false, and any added before it stay on the certificate.
    if (!extension || !X509_add_ext(certificate, extension.get(), -1)) return false;
  }
  return true;
}

// The length check comes first so the subtraction cannot wrap: "a" against ".pem" is false with no
// comparison made.
bool endsWith(const std::string& name, std::string_view suffix) {
  return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string caOrganisationName(std::chrono::system_clock::time_point now) {
  foundation::DateFormatter formatter;
  formatter.setLocaleIdentifier("en_US_POSIX");
  formatter.setDateFormat("d MMM YYYY H:mm");
  auto seconds = std::chrono::duration<double>(now.time_since_epoch()).count();
  return "Bramblecourt (" + formatter.stringFromDate(foundation::Date::dateWithTimeIntervalSince1970(seconds)) + ")";
}

bssl::UniquePtr<EVP_PKEY> generateCAKey() {
  bssl::UniquePtr<RSA> rsa(RSA_new());
  bssl::UniquePtr<BIGNUM> exponent(BN_new());
  // A failed allocation or key generation clears the error queue and returns null.
  if (!rsa || !exponent || !BN_set_word(exponent.get(), RSA_F4) ||
      !RSA_generate_key_ex(rsa.get(), caKeyBits, exponent.get(), nullptr)) {
    ERR_clear_error();
    return nullptr;
  }
  bssl::UniquePtr<EVP_PKEY> key(EVP_PKEY_new());
  // If the assignment fails, rsa still owns the RSA object and frees it, so release is called only
  // after success.
  if (!key || !EVP_PKEY_assign(key.get(), EVP_PKEY_RSA, rsa.get())) return nullptr;
  rsa.release();  // the key object owns it now
  return key;
}

bssl::UniquePtr<X509> makeCACertificate(EVP_PKEY* key, std::int64_t years) {
  std::int64_t span = 0;
  // The product is checked before anything is built, so an overflowing year count returns null at
  // once.
  if (__builtin_mul_overflow(years, secondsPerYear, &span)) return nullptr;
  bssl::UniquePtr<X509> certificate(X509_new());
  if (!certificate) return nullptr;
  // The chain stops at the first failing step; notBefore is set to now and notAfter to now plus
  // span.
  bool built = setSerial(certificate.get()) && X509_set_version(certificate.get(), X509_VERSION_3) &&
               X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0) &&
               X509_gmtime_adj(X509_getm_notAfter(certificate.get()), span) && X509_set_pubkey(certificate.get(), key);
  if (!built) return ERR_clear_error(), nullptr;
  X509_NAME* subject = X509_get_subject_name(certificate.get());
  if (!addSubjectEntries(subject, caOrganisationName(std::chrono::system_clock::now())) ||
      !X509_set_issuer_name(certificate.get(), subject) || !addCAExtensions(certificate.get())) {
    ERR_clear_error();
    return nullptr;
  }
  return certificate;
}

bool replaceCertificateAuthority(X509* certificate, EVP_PKEY* key) {
  struct Target {
    const char* name;
    bool isKey;
    std::filesystem::path path;
    std::filesystem::path temporary;
  };
  // The certificate comes first because its path's parent directory is the one listed below.
  std::vector<Target> targets{
      {caCertificateFileName, false, {}, {}}, {caKeyFileName, true, {}, {}}, {childKeyFileName, true, {}, {}}};
  for (auto& target : targets) {
    auto path = store::appGroupFilePath(target.name);
    // Named to end like the file it becomes, so a leftover goes with the next replacement.
    auto temporary = store::appGroupFilePath(std::string(".new.") + target.name);
    // A path that cannot be formed returns false before any file is removed.
    if (!path || !temporary) return false;
    target.path = *path;
    target.temporary = *temporary;
  }
  auto& files = foundation::FileManager::defaultManager();
  auto names = files.contentsOfDirectoryAtPath(targets[0].path.parent_path());
  if (!names) return false;
  for (const auto& name : *names) {
    if (!endsWith(name, ".pem") && !endsWith(name, ".key")) continue;
    if (auto path = store::appGroupFilePath(name)) files.removeItemAtPath(*path);  // a failure is passed over
  }

  auto discard = [&] {
    for (const auto& target : targets) files.removeItemAtPath(target.temporary);
  };
  for (const auto& target : targets) {
    bool written =
        target.isKey ? writePrivateKeyPEM(target.temporary, key) : writeCertificatePEM(target.temporary, certificate);
    // A failed write removes every temporary, including ones never written, and the results of
    // those removals are not checked.
    if (!written) return discard(), false;
  }
  for (size_t i = 0; i < targets.size(); ++i) {
    std::error_code ec;
    std::filesystem::rename(targets[i].temporary, targets[i].path, ec);
    if (ec) {
      // Renames run in order, so when rename i fails, only the files already moved into place are
      // removed.
      for (size_t j = 0; j < i; ++j) files.removeItemAtPath(targets[j].path);
      return discard(), false;
    }
  }
  return true;
}

}  // namespace capture
