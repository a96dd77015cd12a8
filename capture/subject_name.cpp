/*
 * Builds and reads X.509 subject names with BoringSSL. Its failures become false or none, and its
 * error queue is cleared so no stale error is left behind.
 */
#include "capture/subject_name.h"

#include <openssl/err.h>
#include <openssl/mem.h>
#include <openssl/x509.h>

namespace capture {
namespace {

bool addEntry(X509_NAME* name, const char* field, const char* text) {
  return X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8, reinterpret_cast<const uint8_t*>(text), -1, -1, 0) == 1;
}

}  // namespace

bool addSubjectEntries(X509_NAME* name, const std::string& organisation) {
  // Stops at the first refused entry; entries already added stay in the name.
  bool added = addEntry(name, "C", "US") && addEntry(name, "O", organisation.c_str()) &&
               addEntry(name, "CN", organisation.c_str());
  if (!added) ERR_clear_error();
  return added;
}

std::optional<std::string> commonName(const X509_NAME* name) {
  int index = X509_NAME_get_index_by_NID(name, NID_commonName, -1);
  // A second common-name entry after the first one makes the name ambiguous, so the result is
  // none.
  if (index < 0 || X509_NAME_get_index_by_NID(name, NID_commonName, index) >= 0) return std::nullopt;
  uint8_t* raw = nullptr;
  int length = ASN1_STRING_to_UTF8(&raw, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index)));
  bssl::UniquePtr<uint8_t> text(raw);
  if (length < 0) return ERR_clear_error(), std::nullopt;
  return std::string(reinterpret_cast<const char*>(text.get()), static_cast<size_t>(length));
}

}  // namespace capture
