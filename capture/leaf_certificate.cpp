#include "capture/leaf_certificate.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <map>

#include "capture/certificate_files.h"
#include "capture/file_identity.h"
#include "capture/kept_pem_files.h"
#include "capture/serial_number.h"
#include "capture/subject_name.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/string_hash.h"
#include "store/app_group_container.h"

namespace capture {
namespace {

constexpr long leafValiditySeconds = 31536000;

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) text += (i ? ":" : "") + names[i];
  return text;
}

bssl::UniquePtr<GENERAL_NAME> generalName(const std::string& name) {
  bssl::UniquePtr<GENERAL_NAME> entry(GENERAL_NAME_new());
  if (!entry) return nullptr;
  in_addr address{};
  if (inet_pton(AF_INET, name.c_str(), &address) == 1 && name.find('\0') == std::string::npos) {
    bssl::UniquePtr<ASN1_OCTET_STRING> bytes(ASN1_OCTET_STRING_new());
    if (!bytes || !ASN1_OCTET_STRING_set(bytes.get(), reinterpret_cast<const uint8_t*>(&address), 4)) return nullptr;
    GENERAL_NAME_set0_value(entry.get(), GEN_IPADD, bytes.release());
  } else {
    bssl::UniquePtr<ASN1_IA5STRING> text(ASN1_IA5STRING_new());
    if (!text || !ASN1_STRING_set(text.get(), name.data(), static_cast<int>(name.size()))) return nullptr;
    GENERAL_NAME_set0_value(entry.get(), GEN_DNS, text.release());
  }
  return entry;
}

// The check of `isLeafFor` on what the file holds now.
bool readsAsLeafFor(const std::filesystem::path& path, const std::string& host, const std::vector<std::string>& names) {
  auto leaf = readCertificatePEM(path);
  if (!leaf || commonName(X509_get_subject_name(leaf.get())) != host) return false;
  int found = 0;
  bssl::UniquePtr<GENERAL_NAMES> stored(
      static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(leaf.get(), NID_subject_alt_name, &found, nullptr)));
  ERR_clear_error();
  if (names.empty()) return found == -1;  // no extension at all
  if (!stored || sk_GENERAL_NAME_num(stored.get()) != names.size()) return false;
  for (size_t i = 0; i < names.size(); ++i) {
    auto expected = generalName(names[i]);
    if (!expected || GENERAL_NAME_cmp(sk_GENERAL_NAME_value(stored.get(), i), expected.get()) != 0) return false;
  }
  return true;
}

// A leaf file found to be the leaf of a request, as it was then.
struct VerifiedLeaf {
  FileIdentity identity;
  std::string host;
  std::vector<std::string> names;
};

// Per thread, so that no lock is needed: the module's methods run on one queue.
thread_local std::map<std::filesystem::path, VerifiedLeaf> verifiedLeaves;

// True when the certificate at `path` names `host` as its common name and
// exactly `names`, in order, as its alternative names. A file found so before
// is not read again while it keeps its identity.
bool isLeafFor(const std::filesystem::path& path, const std::string& host, const std::vector<std::string>& names) {
  // Taken before the read: a file replaced in between is then read again next time.
  auto identity = fileIdentity(path);
  if (!identity) return false;
  if (auto known = verifiedLeaves.find(path); known != verifiedLeaves.end()) {
    const VerifiedLeaf& verified = known->second;
    if (verified.identity == *identity && verified.host == host && verified.names == names) return true;
    verifiedLeaves.erase(known);
  }
  if (!readsAsLeafFor(path, host, names)) return false;
  verifiedLeaves[path] = VerifiedLeaf{*identity, host, names};
  return true;
}

}  // namespace

std::optional<std::string> leafFileName(const std::string& host, const std::vector<std::string>& alternativeNames) {
  if (host.find_first_of(std::string_view("/\0", 2)) != std::string::npos) return std::nullopt;
  std::string name = host;
  std::replace(name.begin(), name.end(), '*', '_');
  return name + std::to_string(foundation::stringHash(joined(alternativeNames))) + ".pem";
}

std::optional<LeafFiles> makeLeafCertificate(const std::string& host,
                                             const std::vector<std::string>& alternativeNames) {
  auto fileName = leafFileName(host, alternativeNames);
  if (!fileName) return std::nullopt;
  auto caKeyPath = store::appGroupFilePath(caKeyFileName);
  auto leafPath = store::appGroupFilePath(*fileName);
  auto childKeyPath = store::appGroupFilePath(childKeyFileName);
  if (!caKeyPath || !leafPath || !childKeyPath) return std::nullopt;
  LeafFiles files{*leafPath, *childKeyPath};
  // Hosts whose file names coincide ("*" and "_") share a file; the subject tells whose it is.
  if (isLeafFor(files.leafCertificate, host, alternativeNames)) return files;

  auto requestKey = keptPrivateKey(files.childKey);
  if (!requestKey) return std::nullopt;
  auto request = makeCertificateRequest(host, requestKey.get());
  if (!request) return std::nullopt;
  auto leaf = makeLeafFromRequest(request.get());
  request.reset();
  if (!leaf) return std::nullopt;
  if (!alternativeNames.empty() && !addSubjectAltNames(alternativeNames, leaf.get())) return std::nullopt;
  auto signingKey = keptPrivateKey(*caKeyPath);
  if (!signingKey) return std::nullopt;
  // The same RSA key signs alike through either object; the one that already
  // signed the request has its precomputation done, which costs a signature's worth.
  EVP_PKEY* signer = EVP_PKEY_cmp(signingKey.get(), requestKey.get()) == 1 ? requestKey.get() : signingKey.get();
  if (!X509_sign(leaf.get(), signer, EVP_sha256())) return ERR_clear_error(), std::nullopt;
  if (!writeCertificatePEM(files.leafCertificate, leaf.get())) {
    // A partly written leaf would be served as it is by every later request.
    foundation::FileManager::defaultManager().removeItemAtPath(files.leafCertificate);
    return std::nullopt;
  }
  return files;
}

bssl::UniquePtr<X509_REQ> makeCertificateRequest(const std::string& host, EVP_PKEY* key) {
  bssl::UniquePtr<X509_REQ> request(X509_REQ_new());
  // Version 1 (the value 0) is the only request version there is; BoringSSL refuses any other.
  if (!request || !X509_REQ_set_pubkey(request.get(), key) ||
      !X509_REQ_set_version(request.get(), X509_REQ_VERSION_1) ||
      !addSubjectEntries(X509_REQ_get_subject_name(request.get()), host) ||
      !X509_REQ_sign(request.get(), key, EVP_sha256())) {
    ERR_clear_error();
    return nullptr;
  }
  return request;
}

bssl::UniquePtr<X509> makeLeafFromRequest(X509_REQ* request) {
  auto caPath = store::appGroupFilePath(caCertificateFileName);
  if (!caPath) return nullptr;
  auto authority = keptCertificate(*caPath);
  if (!authority) return nullptr;
  bssl::UniquePtr<X509> leaf(X509_new());
  if (!leaf) return nullptr;
  bssl::UniquePtr<EVP_PKEY> publicKey(X509_REQ_get_pubkey(request));
  bool built = X509_set_version(leaf.get(), X509_VERSION_3) &&
               ASN1_INTEGER_set(X509_get_serialNumber(leaf.get()), static_cast<long>(drawCertificateSerial())) &&
               X509_gmtime_adj(X509_getm_notBefore(leaf.get()), 0) &&
               X509_gmtime_adj(X509_getm_notAfter(leaf.get()), leafValiditySeconds) &&
               X509_set_subject_name(leaf.get(), X509_REQ_get_subject_name(request)) && publicKey &&
               X509_set_pubkey(leaf.get(), publicKey.get()) &&
               X509_set_issuer_name(leaf.get(), X509_get_subject_name(authority.get()));
  if (!built) return ERR_clear_error(), nullptr;
  return leaf;
}

bool addSubjectAltNames(const std::vector<std::string>& names, X509* certificate) {
  bssl::UniquePtr<GENERAL_NAMES> entries(sk_GENERAL_NAME_new_null());
  if (!entries) return false;
  for (const auto& name : names) {
    auto entry = generalName(name);
    if (!entry || !sk_GENERAL_NAME_push(entries.get(), entry.get())) return ERR_clear_error(), false;
    entry.release();  // the stack owns it now
  }
  bool added = X509_add1_ext_i2d(certificate, NID_subject_alt_name, entries.get(), 1, 0) == 1;
  if (!added) ERR_clear_error();
  return added;
}

}  // namespace capture
