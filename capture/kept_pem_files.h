#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>

namespace capture {

// The key or certificate of the PEM file at `path`, as `readPrivateKeyPEM` and
// `readCertificatePEM` read it, parsed once for each identity of the file
// (device, inode, size and modification time) and kept for the calling thread
// between calls, so that a replaced file is read again. Null when the file
// cannot be opened or holds nothing readable.
bssl::UniquePtr<EVP_PKEY> keptPrivateKey(const std::filesystem::path& path);
bssl::UniquePtr<X509> keptCertificate(const std::filesystem::path& path);

}  // namespace capture
