#pragma once

#include <memory>
#include <optional>
#include <string>

namespace security {

// An SSL policy: a server (or client) certificate, optionally for one host name.
struct Policy {
  bool server = true;
  std::optional<std::string> hostname;
};

using SecPolicyRef = std::shared_ptr<const Policy>;

SecPolicyRef SecPolicyCreateSSL(bool server, std::optional<std::string> hostname);

}  // namespace security
