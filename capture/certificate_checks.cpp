/*
 * Checks whether the certificate authority kept in the app-group container is fresh, installed and
 * trusted, and turns its PEM files into trust objects. caCertIsReady gates the other two checks:
 * the file must exist, be younger than one calendar year from its creation date and be non-empty.
 * caCertIsInstalled gets or issues a leaf for host "leaf" and evaluates its trust.
 * caCertIsFullyTrusted evaluates the authority's own certificate instead. Both build trust by
 * stripping fixed armour lengths and decoding the base64 in readCertificateFile, then going
 * through makeSSLTrust.
 */
#include "capture/certificate_checks.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "capture/certificate_files.h"
#include "capture/leaf_certificate.h"
#include "platform/foundation/base64.h"
#include "platform/foundation/calendar.h"
#include "platform/foundation/file_manager.h"
#include "store/app_group_container.h"

namespace capture {
namespace {

// "-----BEGIN CERTIFICATE-----\n" before the body; "\n-----END CERTIFICATE-----\n" after it.
constexpr size_t armourHead = 28;
constexpr size_t armourTail = 27;

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing or unopenable file gives none, as does a read error midway; an empty file reads as
  // an empty string.
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(bytes).str();
}

// Runs one evaluation; a failing status leaves the result where it was.
security::SecTrustResultType evaluate(const security::SecTrustRef& trust) {
  // Starting at invalid means a failed evaluation matches neither proceed nor a recoverable
  // failure, so every caller answers false.
  security::SecTrustResultType result = security::kSecTrustResultInvalid;
  security::SecTrustEvaluate(trust, &result);
  return result;
}

// Any failure along the way, from an absent path to an unparsable file or a trust error, collapses
// to none.
std::optional<security::SecTrustRef> trustFor(const std::optional<std::filesystem::path>& path) {
  if (!path) return std::nullopt;
  auto certificate = readCertificateFile(*path);
  if (!certificate) return std::nullopt;
  auto trust = makeSSLTrust(certificate);
  if (!std::holds_alternative<security::SecTrustRef>(trust)) return std::nullopt;
  return std::get<security::SecTrustRef>(std::move(trust));
}

}  // namespace

bool caCertIsReady() {
  auto path = store::appGroupFilePath(caCertificateFileName);
  if (!path) return false;
  auto& files = foundation::FileManager::defaultManager();
  if (!files.fileExistsAtPath(*path)) return false;
  auto attributes = files.attributesOfItemAtPath(*path);
  if (!attributes) return false;
  // One calendar year after the creation date: a file created on 1 March stops being ready on 1
  // March of the next year.
  auto expiry = foundation::Calendar::currentCalendar().dateByAddingYears(1, attributes->creationDate);
  // Now must be strictly before the expiry.
  if (!expiry || !(*expiry > std::chrono::system_clock::now())) return false;
  auto bytes = readWholeFile(*path);
  return bytes && !bytes->empty();
}

bool caCertIsInstalled() {
  if (!caCertIsReady()) return false;
  // With no alternative names this reuses the stored leaf when it still matches; otherwise it
  // issues one and writes its file.
  auto leaf = makeLeafCertificate("leaf", {});
  if (!leaf) return false;
  auto trust = trustFor(leaf->leafCertificate);
  if (!trust) return false;
  auto result = evaluate(*trust);
  // The evaluation's result dictionary is what lets a recoverable failure still count as
  // installed.
  return evaluationShowsInstalled(result, security::SecTrustCopyResult(*trust));
}

bool caCertIsFullyTrusted() {
  if (!caCertIsReady()) return false;
  // An absent container path goes straight to trustFor, which answers none.
  auto trust = trustFor(store::appGroupFilePath(caCertificateFileName));
  return trust && evaluate(*trust) == security::kSecTrustResultProceed;
}

security::SecCertificateRef readCertificateFile(const std::filesystem::path& path) {
  auto bytes = readWholeFile(path);
  if (!bytes || bytes->size() < armourHead + armourTail) return nullptr;
  // For a 1000-byte file, the body starts at offset 28 and is 1000 - 28 - 27 = 945 bytes long.
  auto body = std::string_view(*bytes).substr(armourHead, bytes->size() - armourHead - armourTail);
  if (body.empty()) return nullptr;
  auto der = foundation::base64DecodeIgnoringUnknownCharacters(body);
  if (!der) return nullptr;
  return security::SecCertificateCreateWithData(*der);
}

std::variant<security::SecTrustRef, foundation::Error> makeSSLTrust(const security::SecCertificateRef& certificate) {
  auto policy = security::SecPolicyCreateSSL(true, std::nullopt);
  security::SecTrustRef trust;
  security::OSStatus status = security::SecTrustCreateWithCertificates(certificate, policy, &trust);
  policy.reset();
  // The error carries the status as its code.
  if (status != security::errSecSuccess) return foundation::Error{"NSOSStatusErrorDomain", status, std::nullopt};
  // A success that still leaves no trust object is reported as a parameter error.
  if (!trust) return foundation::Error{"NSOSStatusErrorDomain", security::errSecParam, std::nullopt};
  return trust;
}

bool evaluationShowsInstalled(security::SecTrustResultType result, const std::optional<nlohmann::json>& dictionary) {
  if (result == security::kSecTrustResultProceed) return true;
  // Only a recoverable failure with an object dictionary goes on to the details.
  if (result != security::kSecTrustResultRecoverableTrustFailure || !dictionary || !dictionary->is_object()) {
    return false;
  }
  auto details = dictionary->find("TrustResultDetails");
  if (details == dictionary->end() || !details->is_array()) return false;
  // A single non-object entry rejects the whole list.
  if (!std::all_of(details->begin(), details->end(), [](const auto& d) { return d.is_object(); })) return false;
  for (const auto& certificate : *details) {
    auto anchorTrusted = certificate.find("AnchorTrusted");
    if (anchorTrusted == certificate.end()) continue;
    // Entries without the key, or with a non-number value, are skipped: [{}, {"AnchorTrusted":0}]
    // gives true.
    if (anchorTrusted->is_number() && anchorTrusted->template get<double>() == 0) return true;
  }
  return false;
}

}  // namespace capture
