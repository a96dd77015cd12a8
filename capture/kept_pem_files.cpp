#include "capture/kept_pem_files.h"

#include <map>

#include "capture/certificate_files.h"
#include "capture/file_identity.h"

namespace capture {
namespace {

template <typename Object>
struct Kept {
  FileIdentity identity;
  bssl::UniquePtr<Object> object;
};

template <typename Object>
using KeptByPath = std::map<std::filesystem::path, Kept<Object>>;

// Per thread, so that no lock is needed: the module's methods run on one queue.
thread_local KeptByPath<EVP_PKEY> keptKeys;
thread_local KeptByPath<X509> keptCertificates;

bssl::UniquePtr<EVP_PKEY> share(EVP_PKEY* key) {
  EVP_PKEY_up_ref(key);
  return bssl::UniquePtr<EVP_PKEY>(key);
}

bssl::UniquePtr<X509> share(X509* certificate) {
  X509_up_ref(certificate);
  return bssl::UniquePtr<X509>(certificate);
}

template <typename Object, typename Read>
bssl::UniquePtr<Object> keptOrRead(KeptByPath<Object>& kept, const std::filesystem::path& path, Read read) {
  // Taken before the read: a file replaced in between is then read again next time.
  auto identity = fileIdentity(path);
  auto known = kept.find(path);
  if (identity && known != kept.end() && known->second.identity == *identity) return share(known->second.object.get());
  if (known != kept.end()) kept.erase(known);
  if (!identity) return nullptr;
  auto object = read(path);
  if (object) kept.emplace(path, Kept<Object>{*identity, share(object.get())});
  return object;
}

}  // namespace

bssl::UniquePtr<EVP_PKEY> keptPrivateKey(const std::filesystem::path& path) {
  return keptOrRead(keptKeys, path, readPrivateKeyPEM);
}

bssl::UniquePtr<X509> keptCertificate(const std::filesystem::path& path) {
  return keptOrRead(keptCertificates, path, readCertificatePEM);
}

}  // namespace capture
