#include "capture/subject_name.h"

#include <openssl/err.h>
#include <openssl/x509.h>

namespace capture {
namespace {

bool addEntry(X509_NAME* name, const char* field, const char* text) {
  return X509_NAME_add_entry_by_txt(name, field, MBSTRING_ASC, reinterpret_cast<const uint8_t*>(text), -1, -1, 0) == 1;
}

}  // namespace

bool addSubjectEntries(X509_NAME* name, const std::string& organisation) {
  bool added = addEntry(name, "C", "US") && addEntry(name, "O", organisation.c_str()) &&
               addEntry(name, "CN", organisation.c_str());
  if (!added) ERR_clear_error();
  return added;
}

}  // namespace capture
