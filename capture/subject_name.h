#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <optional>
#include <string>

namespace capture {

// Appends C = "US", O = `organisation` and CN = `organisation`, in that order,
// each a UTF-8 entry of its own at the end of `name`, BoringSSL choosing the
// string types. The text counts up to its first NUL. False when one is refused
// (a text that is not UTF-8, or too long for its field).
bool addSubjectEntries(X509_NAME* name, const std::string& organisation);

// The text of the name's one common-name entry, as UTF-8; none when it has
// none, more than one, or one that cannot be read.
std::optional<std::string> commonName(const X509_NAME* name);

}  // namespace capture
