#include <openssl/evp.h>
#include <openssl/x509.h>

#include "capture/certificate_authority.h"
#include "capture/certificate_checks.h"
#include "capture/install_page.h"
#include "capture/leaf_certificate.h"
#include "capture/vpn_manager.h"

// The authority's module methods: creation, and the three questions the
// JavaScript side asks while guiding the user through installing it.
namespace capture {
namespace {

constexpr std::int64_t caValidityYears = 100;

}  // namespace

void VPNManager::createCACertAndKey(PromiseResolveBlock resolve, PromiseRejectBlock reject) {
  if (caCertIsReady()) {
    resolve(nullptr);
    openCACertInstallPage();
    return;
  }
  auto key = generateCAKey();
  auto certificate = key ? makeCACertificate(key.get(), caValidityYears) : nullptr;
  if (!certificate || !X509_sign(certificate.get(), key.get(), EVP_sha256()) ||
      !replaceCertificateAuthority(certificate.get(), key.get())) {
    rejectPlainly(reject);
    return;
  }
  makeLeafCertificate("leaf_validity_test", {});  // issued to prove the authority signs; its file stays
  certificate.reset();
  key.reset();
  resolve(nullptr);
  openCACertInstallPage();
}

void VPNManager::isCertReady(PromiseResolveBlock resolve, PromiseRejectBlock) { resolve(caCertIsReady()); }

void VPNManager::isCertInstalled(PromiseResolveBlock resolve, PromiseRejectBlock) { resolve(caCertIsInstalled()); }

void VPNManager::isCertFullyTrusted(PromiseResolveBlock resolve, PromiseRejectBlock) {
  resolve(caCertIsFullyTrusted());
}

}  // namespace capture
