#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>

namespace capture {

// Appends C = "US", O = `organisation` and CN = `organisation`, in that order,
// each an ASCII entry of its own at the end of `name`, BoringSSL choosing the
// string types. The text counts up to its first NUL. False when one is refused.
bool addSubjectEntries(X509_NAME* name, const std::string& organisation);

}  // namespace capture
