#pragma once

#include <filesystem>
#include <vector>

#include "platform/security/certificate.h"

namespace security {

// The certificates the user installed on the device (Trust/installed/) and
// those also marked fully trusted (Trust/trusted/): every certificate of every
// PEM file in either directory. A file that holds none adds nothing.
struct DeviceTrustStore {
  std::vector<SecCertificateRef> installed;
  std::vector<SecCertificateRef> trusted;

  static DeviceTrustStore load();
  bool isTrusted(const X509* certificate) const;
  bool isInstalled(const X509* certificate) const;
};

// Every certificate in one PEM file, in file order.
std::vector<SecCertificateRef> certificatesInPEMFile(const std::filesystem::path& path);

}  // namespace security
