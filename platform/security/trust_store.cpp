#include "platform/security/trust_store.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>

#include "platform/foundation/simulated_device.h"

namespace security {
namespace {

std::vector<SecCertificateRef> certificatesInDirectory(const std::filesystem::path& directory) {
  std::vector<SecCertificateRef> certificates;
  std::error_code ec;
  // Stepping with an error code: a read error part-way keeps what was read instead of throwing.
  for (std::filesystem::directory_iterator it(directory, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    std::error_code kind;
    if (!it->is_regular_file(kind)) continue;
    auto found = certificatesInPEMFile(it->path());
    certificates.insert(certificates.end(), found.begin(), found.end());
  }
  return certificates;
}

bool contains(const std::vector<SecCertificateRef>& certificates, const X509* certificate) {
  return std::any_of(certificates.begin(), certificates.end(),
                     [&](const SecCertificateRef& c) { return X509_cmp(c->x509(), certificate) == 0; });
}

}  // namespace

std::vector<SecCertificateRef> certificatesInPEMFile(const std::filesystem::path& path) {
  std::vector<SecCertificateRef> certificates;
  bssl::UniquePtr<BIO> bio(BIO_new_file(path.c_str(), "r"));
  if (!bio) {
    ERR_clear_error();
    return certificates;
  }
  while (bssl::UniquePtr<X509> x509{PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)}) {
    certificates.push_back(std::make_shared<const Certificate>(std::move(x509)));
  }
  ERR_clear_error();  // the end of the file reads as an error
  return certificates;
}

DeviceTrustStore DeviceTrustStore::load() {
  auto trust = foundation::SimulatedDevice::deviceDirectory() / "Trust";
  DeviceTrustStore store;
  store.trusted = certificatesInDirectory(trust / "trusted");
  store.installed = certificatesInDirectory(trust / "installed");
  // Full trust is set on an installed certificate, so a trusted one is installed too.
  store.installed.insert(store.installed.end(), store.trusted.begin(), store.trusted.end());
  return store;
}

bool DeviceTrustStore::isTrusted(const X509* certificate) const { return contains(trusted, certificate); }
bool DeviceTrustStore::isInstalled(const X509* certificate) const { return contains(installed, certificate); }

}  // namespace security
