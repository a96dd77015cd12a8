#include "platform/security/certificate.h"

#include <openssl/x509.h>

namespace security {

SecCertificateRef SecCertificateCreateWithData(std::string_view der) {
  const auto* cursor = reinterpret_cast<const uint8_t*>(der.data());
  bssl::UniquePtr<X509> x509(d2i_X509(nullptr, &cursor, static_cast<long>(der.size())));
  // Trailing bytes mean the data is something else that merely starts with a certificate.
  if (!x509 || cursor != reinterpret_cast<const uint8_t*>(der.data()) + der.size()) return nullptr;
  return std::make_shared<const Certificate>(std::move(x509));
}

}  // namespace security
