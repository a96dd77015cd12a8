#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>

namespace capture {

// The authority's files in the app-group container.
inline constexpr const char* caCertificateFileName = "ca_cert.pem";
inline constexpr const char* caKeyFileName = "ca_key.key";
inline constexpr const char* childKeyFileName = "child.key";

// PEM files through standard I/O, each opened, used and closed in one call.
// Reads give null when the file cannot be opened or holds nothing readable;
// writes give false when opening, writing or closing fails, and make a new
// file private (an existing one keeps its mode).
bssl::UniquePtr<X509> readCertificatePEM(const std::filesystem::path& path);
bssl::UniquePtr<EVP_PKEY> readPrivateKeyPEM(const std::filesystem::path& path);
bool writeCertificatePEM(const std::filesystem::path& path, X509* certificate);
// PKCS #8, unencrypted, under the "PRIVATE KEY" label.
bool writePrivateKeyPEM(const std::filesystem::path& path, EVP_PKEY* key);

}  // namespace capture
