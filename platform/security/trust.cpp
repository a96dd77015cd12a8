/*
 * Checks a certificate chain against an SSL policy with BoringSSL, using the device's installed
 * certificates as the store. Verification collects each chain error instead of stopping at the
 * first, then files it under a detail key at its depth in the built chain. The result is proceed
 * only when there are no errors and the device trusts the chain's anchor. SecTrustEvaluate stores
 * each evaluation on the trust object for SecTrustCopyResult.
 */
#include "platform/security/trust.h"

#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <string>

#include "platform/security/trust_store.h"

namespace security {
namespace {

struct ChainError {
  int depth;
  int error;
};

// Records each failure and lets verification go on, so that every problem of
// the chain is reported, not only the first.
int collectChainErrors(int ok, X509_STORE_CTX* context) {
  if (!ok) {
    auto* errors = static_cast<std::vector<ChainError>*>(X509_STORE_CTX_get_app_data(context));
    errors->push_back({X509_STORE_CTX_get_error_depth(context), X509_STORE_CTX_get_error(context)});
  }
  // Returning 1 overrides the failure, so X509_verify_cert carries on to the end of the chain.
  return 1;
}

const char* detailKey(int error) {
  switch (error) {
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
      return "MissingAnchor";
    case X509_V_ERR_CERT_NOT_YET_VALID:
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_ERROR_IN_CERT_NOT_BEFORE_FIELD:
    case X509_V_ERR_ERROR_IN_CERT_NOT_AFTER_FIELD:
      return "TemporalValidity";
    case X509_V_ERR_INVALID_PURPOSE:
    case X509_V_ERR_KEYUSAGE_NO_CERTSIGN:
    case X509_V_ERR_INVALID_CA:
      return "KeyUsage";
    case X509_V_ERR_HOSTNAME_MISMATCH:
      return "SSLHostname";
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
    case X509_V_ERR_UNABLE_TO_DECRYPT_CERT_SIGNATURE:
      return "Signature";
    default:
      return "ChainValidity";
  }
}

bssl::UniquePtr<X509_STORE> storeOf(const std::vector<SecCertificateRef>& anchors) {
  bssl::UniquePtr<X509_STORE> store(X509_STORE_new());
  if (!store) return nullptr;
  for (const auto& anchor : anchors) {
    if (!X509_STORE_add_cert(store.get(), anchor->x509())) ERR_clear_error();  // a duplicate is no harm
  }
  return store;
}

}  // namespace

Evaluation Trust::evaluate() const {
  // Starts as OtherError with an empty dictionary, which SecTrustCopyResult treats as no result,
  // so each early return below yields no details.
  Evaluation evaluation{kSecTrustResultOtherError, nlohmann::json::object()};
  if (certificates_.empty() || !policy_) return evaluation;

  auto deviceStore = DeviceTrustStore::load();
  // Every installed certificate can anchor a chain; whether that anchor is trusted is decided
  // separately below.
  auto store = storeOf(deviceStore.installed);
  bssl::UniquePtr<STACK_OF(X509)> intermediates(sk_X509_new_null());
  bssl::UniquePtr<X509_STORE_CTX> context(X509_STORE_CTX_new());
  if (!store || !intermediates || !context) return evaluation;
  // The first certificate is the one checked; any others are offered only as intermediates.
  for (size_t i = 1; i < certificates_.size(); ++i) {
    if (!sk_X509_push(intermediates.get(), certificates_[i]->x509())) return evaluation;
  }
  if (!X509_STORE_CTX_init(context.get(), store.get(), certificates_[0]->x509(), intermediates.get())) {
    ERR_clear_error();
    return evaluation;
  }
  X509_STORE_CTX_set_purpose(context.get(), policy_->server ? X509_PURPOSE_SSL_SERVER : X509_PURPOSE_SSL_CLIENT);
  if (policy_->hostname) {
    X509_VERIFY_PARAM_set1_host(X509_STORE_CTX_get0_param(context.get()), policy_->hostname->data(),
                                policy_->hostname->size());
  }
  std::vector<ChainError> errors;
  X509_STORE_CTX_set_app_data(context.get(), &errors);
  X509_STORE_CTX_set_verify_cb(context.get(), collectChainErrors);
  int verified = X509_verify_cert(context.get());
  ERR_clear_error();

  STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(context.get());
  size_t length = chain ? sk_X509_num(chain) : 0;
  // With every failure accepted by the callback, chain problems are reported through the details
  // below, not through this return.
  if (verified != 1 || length == 0) return evaluation;

  nlohmann::json details = nlohmann::json::array();
  for (size_t i = 0; i < length; ++i) details.push_back(nlohmann::json::object());
  for (const auto& [depth, error] : errors) {
    // Depths are clamped into the built chain: with three certificates, an error at depth 5 goes
    // to index 2 and one at depth -1 to index 0.
    size_t index = depth < 0 ? 0 : std::min(static_cast<size_t>(depth), length - 1);
    details[index][detailKey(error)] = 0;
  }
  X509* anchor = sk_X509_value(chain, length - 1);
  bool anchorTrusted = deviceStore.isTrusted(anchor);
  // An anchor that is installed but not trusted is flagged on the last detail; this alone still
  // makes the result a recoverable failure.
  if (!anchorTrusted && deviceStore.isInstalled(anchor)) details[length - 1]["AnchorTrusted"] = 0;

  evaluation.result = errors.empty() && anchorTrusted ? kSecTrustResultProceed : kSecTrustResultRecoverableTrustFailure;
  evaluation.resultDictionary = {{"TrustResultDetails", std::move(details)}};
  return evaluation;
}

OSStatus SecTrustCreateWithCertificates(const SecCertificateRef& certificate, const SecPolicyRef& policy,
                                        SecTrustRef* trust) {
  // Any null argument gives errSecParam; otherwise the trust holds only this one certificate, so
  // its chain is built from the device store alone.
  if (!certificate || !policy || !trust) return errSecParam;
  *trust = std::make_shared<Trust>(std::vector<SecCertificateRef>{certificate}, policy);
  return errSecSuccess;
}

OSStatus SecTrustEvaluate(const SecTrustRef& trust, SecTrustResultType* result) {
  if (!trust || !result) return errSecParam;
  trust->setEvaluation(trust->evaluate());
  *result = trust->lastEvaluation()->result;
  return errSecSuccess;
}

std::optional<nlohmann::json> SecTrustCopyResult(const SecTrustRef& trust) {
  if (!trust || !trust->lastEvaluation()) return std::nullopt;
  const auto& dictionary = trust->lastEvaluation()->resultDictionary;
  // An empty dictionary marks an evaluation that stopped early, so it is reported as none.
  if (!dictionary.is_object() || dictionary.empty()) return std::nullopt;
  return dictionary;
}

}  // namespace security
