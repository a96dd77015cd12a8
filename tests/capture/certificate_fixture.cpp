/*
 * Implements the certificate test device and helpers that read certificates back from disk. A
 * CertificateDevice writes its settings into a temporary device and installs a delegate whose
 * window has a root view controller the module can present on. Its destructor clears that delegate
 * again. Files it names live in the app group container under the device. call drives one promise
 * method, requires it to settle synchronously, and then drains the main run loop. The free helpers
 * read raw bytes, parse a PEM certificate, and render subject names and validity spans for
 * comparison.
 */
#include "tests/capture/certificate_fixture.h"

#include <gtest/gtest.h>
#include <openssl/asn1.h>
#include <openssl/pem.h>

#include <fstream>
#include <sstream>

#include "build_settings.h"
#include "platform/foundation/run_loop.h"
#include "tests/support/test_delegates.h"

namespace capture::testing {

CertificateDevice::CertificateDevice(const std::string& deviceJson) {
  std::ofstream(device_.path() / "device.json") << deviceJson;
  uikit::Application::sharedApplication().setDelegate(
      std::make_unique<test_support::DelegateWithWindow>(test_support::windowWithRootViewController()));
}

CertificateDevice::~CertificateDevice() { uikit::Application::sharedApplication().setDelegate(nullptr); }

std::filesystem::path CertificateDevice::container() const {
  auto path = device_.path() / "AppGroup" / build_settings::appGroupIdentifier;
  // The directory is created on every call, so a test can write a file there before the module has
  // made the container.
  std::filesystem::create_directories(path);
  return path;
}

std::shared_ptr<uikit::ViewController> CertificateDevice::root() const {
  return uikit::Application::sharedApplication().delegate()->window()->rootViewController;
}

host::Value CertificateDevice::call(void (VPNManager::*method)(PromiseResolveBlock, PromiseRejectBlock)) {
  VPNManager module;
  // This sentinel survives if the method never settles.
  host::Value result = "unsettled";
  int settled = 0;
  (module.*method)([&](host::Value value) { result = value, ++settled; },
                   [&](auto code, auto message, auto error) {
                     // Rejections are expected to be bare. A rejection still counts as a
                     // settlement and yields "rejected".
                     EXPECT_FALSE(code || message || error);
                     result = "rejected", ++settled;
                   });
  // Checked before the run loop runs, so the method must settle once, synchronously. Work it
  // posted to the main queue runs afterwards.
  EXPECT_EQ(settled, 1);
  foundation::RunLoop::main().run();
  return result;
}

void CertificateDevice::installAuthority(const std::string& kind) const {
  auto directory = device_.path() / "Trust" / kind;
  std::filesystem::create_directories(directory);
  // Overwriting lets a test move the authority from installed to trusted, or install it twice,
  // without failing.
  std::filesystem::copy_file(file("ca_cert.pem"), directory / "Bramblecourt.pem",
                             std::filesystem::copy_options::overwrite_existing);
}

std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bssl::UniquePtr<X509> readPEMCertificate(const std::filesystem::path& path) {
  bssl::UniquePtr<BIO> bio(BIO_new_file(path.c_str(), "r"));
  // A missing or unreadable file gives null.
  if (!bio) return nullptr;
  return bssl::UniquePtr<X509>(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
}

std::vector<std::string> nameEntries(const X509_NAME* name) {
  std::vector<std::string> entries;
  for (int i = 0; i < X509_NAME_entry_count(name); ++i) {
    const X509_NAME_ENTRY* entry = X509_NAME_get_entry(name, i);
    const ASN1_STRING* data = X509_NAME_ENTRY_get_data(entry);
    // Takes the string's stated length, not a terminator, so values with embedded NUL bytes stay
    // whole.
    std::string text(reinterpret_cast<const char*>(ASN1_STRING_get0_data(data)), ASN1_STRING_length(data));
    // Pairs each value with the short name of its attribute, for example "CN=plain.test".
    entries.push_back(std::string(OBJ_nid2sn(OBJ_obj2nid(X509_NAME_ENTRY_get_object(entry)))) + "=" + text);
  }
  return entries;
}

long long validitySpan(const X509* certificate) {
  int days = 0, seconds = 0;
  // ASN1_TIME_diff fails on times it cannot parse, and -1 marks that. A 365-day span gives 365 ×
  // 86400 = 31536000 seconds.
  if (!ASN1_TIME_diff(&days, &seconds, X509_get0_notBefore(certificate), X509_get0_notAfter(certificate))) return -1;
  return days * 86400LL + seconds;
}

}  // namespace capture::testing
