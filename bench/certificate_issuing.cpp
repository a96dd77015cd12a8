// Issuing leaves for new hosts (two alternative names each) against two
// RSA-2048 signatures with the same key (target: at most 1.2 times), and the
// installed check on an existing leaf against one trust evaluation plus one
// file read (target: at most 1.5 times), in one run on a fresh device. Each
// side is timed in several interleaved rounds and its fastest round counts, so
// that other load on the machine weighs on neither side alone.
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "capture/certificate_checks.h"
#include "capture/certificate_files.h"
#include "capture/leaf_certificate.h"
#include "capture/vpn_manager.h"
#include "store/app_group_container.h"

namespace {

constexpr int rounds = 7;
constexpr int leaves = 40;  // per round
constexpr int checks = 40;

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest of `rounds` runs of `work`, which is given the round's number.
template <typename Work>
double fastestRound(int round, double fastest, Work work) {
  auto start = std::chrono::steady_clock::now();
  work(round);
  return std::min(fastest, secondsSince(start));
}

void report(const char* what, double measured, double baseline, double target) {
  double ratio = measured / baseline;
  std::printf("%s: %.3f ms against %.3f ms, %.2fx (target <= %.1fx) %s\n", what, measured * 1e3, baseline * 1e3, ratio,
              target, ratio <= target ? "ok" : "OVER");
}

}  // namespace

int main() {
  std::string device = (std::filesystem::temp_directory_path() / "bramblecourt-bench.XXXXXX").string();
  ::setenv("BRAMBLECOURT_DEVICE_DIR", ::mkdtemp(device.data()), 1);
  capture::VPNManager module;
  bool made = false;
  module.createCACertAndKey([&](host::Value) { made = true; }, [](auto, auto, auto) {});
  if (!made) return std::puts("could not make the authority"), 1;

  auto key = capture::readPrivateKeyPEM(*store::appGroupFilePath(capture::caKeyFileName));
  const unsigned char digest[32] = {};
  auto sign = [&](int) {
    for (int i = 0; i < leaves * 2; ++i) {
      bssl::UniquePtr<EVP_PKEY_CTX> context(EVP_PKEY_CTX_new(key.get(), nullptr));
      unsigned char signature[256];
      size_t length = sizeof signature;
      EVP_PKEY_sign_init(context.get());
      EVP_PKEY_CTX_set_signature_md(context.get(), EVP_sha256());
      EVP_PKEY_sign(context.get(), signature, &length, digest, sizeof digest);
    }
  };
  bool issued = true;
  auto issue = [&](int round) {
    for (int i = 0; i < leaves; ++i) {
      std::string host = "host" + std::to_string(round) + "-" + std::to_string(i) + ".test";
      issued = capture::makeLeafCertificate(host, {host, "10.0.0." + std::to_string(i % 250)}) && issued;
    }
  };
  double signatures = 1e9, issuing = 1e9;
  for (int round = 0; round < rounds; ++round) {
    signatures = fastestRound(round, signatures, sign);
    issuing = fastestRound(round, issuing, issue);
  }
  if (!issued) return std::puts("a leaf could not be issued"), 1;
  report("leaf issuing", issuing, signatures, 1.2);

  // An installed authority, so that evaluation checks a whole chain as on a user's device.
  auto installed = std::filesystem::path(device) / "Trust" / "installed";
  std::filesystem::create_directories(installed);
  std::filesystem::copy_file(*store::appGroupFilePath(capture::caCertificateFileName), installed / "ca.pem");
  if (!capture::caCertIsInstalled()) return std::puts("the installed authority is not seen"), 1;
  auto leafPath = capture::makeLeafCertificate("leaf", {})->leafCertificate;
  auto evaluate = [&](int) {
    for (int i = 0; i < checks; ++i) {
      std::ifstream in(leafPath, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      auto trust = std::get<security::SecTrustRef>(capture::makeSSLTrust(capture::readCertificateFile(leafPath)));
      security::SecTrustResultType result;
      security::SecTrustEvaluate(trust, &result);
    }
  };
  auto check = [&](int) {
    for (int i = 0; i < checks; ++i) capture::caCertIsInstalled();
  };
  double evaluations = 1e9, installedChecks = 1e9;
  for (int round = 0; round < rounds; ++round) {
    evaluations = fastestRound(round, evaluations, evaluate);
    installedChecks = fastestRound(round, installedChecks, check);
  }
  report("installed check", installedChecks, evaluations, 1.5);

  std::filesystem::remove_all(device);
  return 0;
}
