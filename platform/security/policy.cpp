/*
 * Packs the server flag and optional host name into one shared, immutable policy.
 */
#include "platform/security/policy.h"

namespace security {

SecPolicyRef SecPolicyCreateSSL(bool server, std::optional<std::string> hostname) {
  return std::make_shared<const Policy>(Policy{server, std::move(hostname)});
}

}  // namespace security
