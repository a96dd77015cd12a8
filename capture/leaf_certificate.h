#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace capture {

struct LeafFiles {
  std::filesystem::path leafCertificate;
  std::filesystem::path childKey;
};

// The leaf's file name: the host with "*" replaced by "_", the decimal string
// hash of the names joined by ":", and ".pem". None for a host holding "/" or
// NUL, which no file name can hold.
std::optional<std::string> leafFileName(const std::string& host, const std::vector<std::string>& alternativeNames);

// The leaf for `host` and `alternativeNames` from the stored authority: a
// stored leaf whose subject's common name is `host` and whose alternative
// names are `alternativeNames` is returned as it is; else a new leaf is
// issued, signed with ca_key.key and written in its place. None when the host
// names no file, or the container, a key, the CA certificate, an object, the
// signature or the write fails; then no file is written.
std::optional<LeafFiles> makeLeafCertificate(const std::string& host, const std::vector<std::string>& alternativeNames);

// A signed request: subject C = "US", O = CN = host, the public key of `key`.
bssl::UniquePtr<X509_REQ> makeCertificateRequest(const std::string& host, EVP_PKEY* key);

// An unsigned leaf for `request`, issued by ca_cert.pem's subject, valid for
// 365 days from now; null when the CA certificate cannot be read.
bssl::UniquePtr<X509> makeLeafFromRequest(X509_REQ* request);

// Adds one critical subjectAltName: a four-byte iPAddress for each IPv4 text,
// a dNSName for every other name, in list order. `names` is not empty.
bool addSubjectAltNames(const std::vector<std::string>& names, X509* certificate);

}  // namespace capture
