#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "platform/foundation/error.h"
#include "platform/security/certificate.h"
#include "platform/security/trust.h"

namespace capture {

// Every check answers false on any failure; none prints anything.

// ca_cert.pem exists, is not empty and was created less than one calendar year ago.
bool caCertIsReady();
// A leaf of the authority (host "leaf") evaluates as proceed, or as a
// recoverable failure whose details say the anchor is not trusted.
bool caCertIsInstalled();
// The authority's own certificate evaluates as proceed.
bool caCertIsFullyTrusted();

// The certificate of a PEM file as the authority's files lay it out: the
// base64 body between the two armour lines decoded to DER. None for a file
// too short for the armour, a body that is not base64, or bytes that are not
// a certificate.
security::SecCertificateRef readCertificateFile(const std::filesystem::path& path);

// A trust object for `certificate` under the SSL server policy with no host
// name, or the error of domain NSOSStatusErrorDomain with the status as code.
std::variant<security::SecTrustRef, foundation::Error> makeSSLTrust(const security::SecCertificateRef& certificate);

// Whether an evaluation's outcome means the authority is installed: proceed,
// or a recoverable failure whose first detail dictionary with an
// "AnchorTrusted" number of exactly 0 is there.
bool evaluationShowsInstalled(security::SecTrustResultType result, const std::optional<nlohmann::json>& dictionary);

}  // namespace capture
