#pragma once

#include <openssl/evp.h>

#include <filesystem>

namespace capture {

// The private key of the PEM file at `path`, as `readPrivateKeyPEM` reads it,
// parsed once for each identity of the file (device, inode, size and
// modification time) and kept for the calling thread between calls, so that a
// replaced file is read again. Null when the file cannot be opened or holds no
// readable key.
bssl::UniquePtr<EVP_PKEY> keptPrivateKey(const std::filesystem::path& path);

}  // namespace capture
