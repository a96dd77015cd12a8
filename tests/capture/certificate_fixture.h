#pragma once

#include <openssl/x509.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "capture/vpn_manager.h"
#include "platform/uikit/application.h"
#include "tests/support/temporary_device.h"

namespace capture::testing {

// A fresh device (with `deviceJson` as its settings), a presenting delegate,
// and helpers to reach the container and to run the module's methods.
class CertificateDevice {
 public:
  explicit CertificateDevice(const std::string& deviceJson = R"({"idiom": "phone"})");
  ~CertificateDevice();

  std::filesystem::path container() const;
  std::filesystem::path file(const std::string& name) const { return container() / name; }
  std::shared_ptr<uikit::ViewController> root() const;

  // Runs a method of the module and gives what it resolved with, or
  // "rejected"; then lets the main queue run what the method posted.
  host::Value call(void (VPNManager::*method)(PromiseResolveBlock, PromiseRejectBlock));

  // Copies the authority's certificate into Trust/<kind>/ of the device.
  void installAuthority(const std::string& kind) const;

  const test_support::TemporaryDevice& device() const { return device_; }

 private:
  test_support::TemporaryDevice device_;
};

std::string readBytes(const std::filesystem::path& path);
bssl::UniquePtr<X509> readPEMCertificate(const std::filesystem::path& path);
// The subject entries as "C=US", "O=...", in order.
std::vector<std::string> nameEntries(const X509_NAME* name);
// notAfter - notBefore in seconds.
long long validitySpan(const X509* certificate);

}  // namespace capture::testing
