#include "capture/certificate_files.h"

#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <stdio.h>

#include <cstdio>
#include <memory>

#include "platform/foundation/private_files.h"

namespace capture {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens as standard I/O's "w" does (made or truncated), a new file private
// from the start, writes through `write` and reports success only when the
// close (which flushes) succeeds as well.
template <typename Write>
bool writeFile(const std::filesystem::path& path, Write write) {
  auto descriptor = foundation::openPrivateFile(path, O_WRONLY | O_TRUNC);
  if (!descriptor) return false;
  File file(::fdopen(descriptor.get(), "w"));
  if (!file) return false;
  descriptor.release();  // the stream closes it now
  bool written = write(file.get());
  ERR_clear_error();
  return std::fclose(file.release()) == 0 && written;
}

}  // namespace

bssl::UniquePtr<X509> readCertificatePEM(const std::filesystem::path& path) {
  File file(std::fopen(path.c_str(), "r"));
  if (!file) return nullptr;
  bssl::UniquePtr<X509> certificate(PEM_read_X509(file.get(), nullptr, nullptr, nullptr));
  ERR_clear_error();
  return certificate;
}

bssl::UniquePtr<EVP_PKEY> readPrivateKeyPEM(const std::filesystem::path& path) {
  File file(std::fopen(path.c_str(), "r"));
  if (!file) return nullptr;
  bssl::UniquePtr<EVP_PKEY> key(PEM_read_PrivateKey(file.get(), nullptr, nullptr, nullptr));
  ERR_clear_error();
  return key;
}

bool writeCertificatePEM(const std::filesystem::path& path, X509* certificate) {
  return writeFile(path, [&](std::FILE* file) { return PEM_write_X509(file, certificate) == 1; });
}

bool writePrivateKeyPEM(const std::filesystem::path& path, EVP_PKEY* key) {
  return writeFile(path, [&](std::FILE* file) {
    return PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  });
}

}  // namespace capture
