#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/security/certificate.h"
#include "platform/security/policy.h"

namespace security {

using OSStatus = std::int32_t;
constexpr OSStatus errSecSuccess = 0;
constexpr OSStatus errSecParam = -50;

enum SecTrustResultType : std::uint32_t {
  kSecTrustResultInvalid = 0,
  kSecTrustResultProceed = 1,
  kSecTrustResultDeny = 3,
  kSecTrustResultUnspecified = 4,
  kSecTrustResultRecoverableTrustFailure = 5,
  kSecTrustResultFatalTrustFailure = 6,
  kSecTrustResultOtherError = 7,
};

// How an evaluation against the device trust store reads (BoringSSL's
// X509_verify_cert with the policy's purpose and host, every chain error
// collected rather than stopping at the first):
//
//   chain ends in a fully trusted anchor, no error          -> 1 (proceed)
//   chain ends in an installed, not fully trusted anchor    -> 5, the anchor's
//                                                              details hold "AnchorTrusted" = 0
//   chain reaches no installed certificate                  -> 5, "MissingAnchor" on the
//                                                              last certificate reached
//   a certificate expired or not yet valid                  -> 5, "TemporalValidity" on it
//   the policy's purpose or host name fails                 -> 5, "KeyUsage" or "SSLHostname"
//   a broken signature / any other chain error              -> 5, "Signature" / "ChainValidity"
//
// The result dictionary holds "TrustResultDetails": one dictionary per
// certificate of the chain, leaf first, each with the keys of its failures
// (value 0, as the platform reports a failed check).
struct Evaluation {
  SecTrustResultType result = kSecTrustResultInvalid;
  nlohmann::json resultDictionary;
};

class Trust {
 public:
  Trust(std::vector<SecCertificateRef> certificates, SecPolicyRef policy)
      : certificates_(std::move(certificates)), policy_(std::move(policy)) {}

  Evaluation evaluate() const;
  const std::optional<Evaluation>& lastEvaluation() const { return evaluation_; }
  void setEvaluation(Evaluation evaluation) { evaluation_ = std::move(evaluation); }

 private:
  std::vector<SecCertificateRef> certificates_;
  SecPolicyRef policy_;
  std::optional<Evaluation> evaluation_;
};

using SecTrustRef = std::shared_ptr<Trust>;

// A trust object for the leaf `certificate` under `policy`.
OSStatus SecTrustCreateWithCertificates(const SecCertificateRef& certificate, const SecPolicyRef& policy,
                                        SecTrustRef* trust);
// Evaluates against the device trust store as it is now and keeps the outcome.
OSStatus SecTrustEvaluate(const SecTrustRef& trust, SecTrustResultType* result);
// The result dictionary of the last evaluation; none before one.
std::optional<nlohmann::json> SecTrustCopyResult(const SecTrustRef& trust);

}  // namespace security
