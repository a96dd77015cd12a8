// A leaf issued for a host with alternative names is accepted by a real TLS
// client. OpenSSL's tools run as processes of their own: OpenSSL 3 must never
// be loaded next to BoringSSL.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "capture/leaf_certificate.h"
#include "tests/capture/certificate_fixture.h"

extern char** environ;

namespace capture {
namespace {

bool onPath(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

// A free loopback port, as the kernel hands one out.
int freeLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

// A child process whose standard output (and error) is read through a pipe;
// stopped by its PID when it goes.
class Child {
 public:
  explicit Child(std::vector<std::string> arguments) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    output_ = fds[0];
  }
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) ::close(output_);
  }

  // Reads until `marker` appears, the output ends or `limit` passes.
  bool readUntil(const std::string& marker, std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (text_.find(marker) == std::string::npos) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd poller{output_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&poller, 1, static_cast<int>(left.count())) <= 0) return false;
      char buffer[4096];
      ssize_t n = ::read(output_, buffer, sizeof buffer);
      if (n <= 0) return false;
      text_.append(buffer, n);
    }
    return true;
  }
  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  bool started() const { return pid_ > 0; }
  const std::string& text() const { return text_; }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string text_;
};

TEST(LeafTls, ARealClientAcceptsALeafForItsAlternativeNames) {
  if (!onPath("openssl") || !onPath("curl")) GTEST_SKIP() << "needs the openssl and curl tools";
  testing::CertificateDevice device;
  ASSERT_EQ(device.call(&VPNManager::createCACertAndKey), nullptr);
  auto leaf = makeLeafCertificate("localhost", {"127.0.0.1", "localhost"});
  ASSERT_TRUE(leaf);

  int port = freeLoopbackPort();
  ASSERT_GT(port, 0);
  Child server({"openssl", "s_server", "-accept", "127.0.0.1:" + std::to_string(port), "-cert",
                leaf->leafCertificate.string(), "-key", leaf->childKey.string(), "-www", "-naccept", "4"});
  ASSERT_TRUE(server.started());
  ASSERT_TRUE(server.readUntil("ACCEPT", std::chrono::seconds(15))) << server.text();

  auto ca = device.file("ca_cert.pem").string();
  auto portText = std::to_string(port);
  for (const std::string& url : {"https://127.0.0.1:" + portText + "/", "https://localhost:" + portText + "/"}) {
    Child client({"curl", "--silent", "--show-error", "--max-time", "10", "--cacert", ca, "--resolve",
                  "localhost:" + portText + ":127.0.0.1", "-o", "/dev/null", "-w", "%{http_code}", url});
    ASSERT_TRUE(client.started());
    client.readUntil("\n", std::chrono::seconds(15));  // reads to the end of its output
    EXPECT_EQ(client.wait(), 0) << url << ": " << client.text();
    EXPECT_EQ(client.text(), "200") << url;
  }

  // A name the leaf does not carry is refused.
  Child refused({"curl", "--silent", "--max-time", "10", "--cacert", ca, "--resolve",
                 "other.test:" + portText + ":127.0.0.1", "-o", "/dev/null", "https://other.test:" + portText + "/"});
  EXPECT_NE(refused.wait(), 0);
}

}  // namespace
}  // namespace capture
