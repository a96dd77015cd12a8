#include "capture/kept_private_keys.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <cstdio>
#include <map>
#include <memory>

#include "capture/file_identity.h"

namespace capture {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

struct KeptKey {
  FileIdentity identity;
  bssl::UniquePtr<EVP_PKEY> key;
};

// Per thread, so that no lock is needed: the module's methods run on one queue.
thread_local std::map<std::filesystem::path, KeptKey> keptKeys;

bssl::UniquePtr<EVP_PKEY> shared(EVP_PKEY* key) {
  EVP_PKEY_up_ref(key);
  return bssl::UniquePtr<EVP_PKEY>(key);
}

}  // namespace

bssl::UniquePtr<EVP_PKEY> keptPrivateKey(const std::filesystem::path& path) {
  // The identity is taken from the open file, so the key read is the one it names.
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "r"));
  auto identity = file ? fileIdentity(fileno(file.get())) : std::nullopt;
  if (!identity) {
    keptKeys.erase(path);
    return nullptr;
  }
  if (auto kept = keptKeys.find(path); kept != keptKeys.end() && kept->second.identity == *identity) {
    return shared(kept->second.key.get());
  }
  bssl::UniquePtr<EVP_PKEY> key(PEM_read_PrivateKey(file.get(), nullptr, nullptr, nullptr));
  ERR_clear_error();
  if (!key) {
    keptKeys.erase(path);
    return nullptr;
  }
  keptKeys[path] = KeptKey{*identity, shared(key.get())};
  return key;
}

}  // namespace capture
