#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace capture {

// "Bramblecourt (" + `now` as "d MMM YYYY H:mm" (week-based year) in
// "en_US_POSIX" and the device's time zone + ")".
std::string caOrganisationName(std::chrono::system_clock::time_point now);

// A new RSA-2048 key with public exponent 65537; null when generation fails.
bssl::UniquePtr<EVP_PKEY> generateCAKey();

// A new, unsigned CA certificate for `key` (not taken over), valid from now for
// `years` × 365 days; null when an object cannot be made or the span overflows.
bssl::UniquePtr<X509> makeCACertificate(EVP_PKEY* key, std::int64_t years);

// Removes every ".pem" and ".key" entry of the container, then puts the
// certificate and the key (twice: ca_key.key and child.key) in place. The
// three files are written under temporary names and renamed only when all
// three are whole, so a failure leaves no half authority behind. False when
// the container cannot be listed (nothing is removed then) or a file fails.
bool replaceCertificateAuthority(X509* certificate, EVP_PKEY* key);

}  // namespace capture
