// 10,000 sequential isLocalDNSEnabled calls from JavaScript through the bridge,
// against 10,000 direct calls of the same body, in one run on a fresh device;
// each side runs once to warm up before the timed run.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "capture/vpn_manager.h"
#include "platform/foundation/run_loop.h"
#include "platform/host/bridge.h"

namespace {

constexpr int calls = 10000;

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  std::string device = (std::filesystem::temp_directory_path() / "bramblecourt-bench.XXXXXX").string();
  ::setenv("BRAMBLECOURT_DEVICE_DIR", ::mkdtemp(device.data()), 1);

  capture::VPNManager direct;
  direct.toggleLocalDNS([](host::Value) {}, [](auto, auto, auto) {});  // a suite file to read at every call
  int trues = 0;
  auto directCalls = [&] {
    auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) {
      direct.isLocalDNSEnabled([&](host::Value value) { trues += value.get<bool>(); }, [](auto, auto, auto) {});
    }
    return secondsSince(begin);
  };
  directCalls();
  double directSeconds = directCalls();

  host::Bridge bridge(std::nullopt, {host::moduleClass<capture::VPNManager>("VPNManager")});
  auto runCalls = [&bridge](int count) {
    std::string script = "(async () => { for (let i = 0; i < " + std::to_string(count) +
                         "; ++i) await Host.modules.VPNManager.isLocalDNSEnabled(); })();";
    auto begin = std::chrono::steady_clock::now();
    bridge.runtime().evaluate(script, foundation::URL::fileURLWithPath("/bench.js"));
    foundation::RunLoop::main().run();
    return secondsSince(begin);
  };
  runCalls(calls);  // the engine compiles the loop and the promise paths first
  double bridgedSeconds = runCalls(calls);

  std::printf("direct body:   %10.0f calls/s\n", calls / directSeconds);
  std::printf("through bridge: %10.0f calls/s\n", calls / bridgedSeconds);
  std::printf("ratio: %.2fx (target: at most 1.5x)\n", bridgedSeconds / directSeconds);
  std::filesystem::remove_all(device);
  return trues == 2 * calls ? 0 : 1;
}
