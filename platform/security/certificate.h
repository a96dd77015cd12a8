#pragma once

#include <openssl/base.h>
#include <openssl/x509.h>

#include <memory>
#include <string_view>

#ifndef OPENSSL_IS_BORINGSSL
#error "the security layer is built on BoringSSL; OpenSSL's headers must not be picked up"
#endif

namespace security {

// A certificate as the platform holds it: immutable and shared.
class Certificate {
 public:
  explicit Certificate(bssl::UniquePtr<X509> x509) : x509_(std::move(x509)) {}
  X509* x509() const { return x509_.get(); }

 private:
  bssl::UniquePtr<X509> x509_;
};

using SecCertificateRef = std::shared_ptr<const Certificate>;

// The certificate whose whole DER encoding is `der`; null when the bytes are
// not exactly one certificate.
SecCertificateRef SecCertificateCreateWithData(std::string_view der);

}  // namespace security
