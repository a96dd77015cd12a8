// Child lists through `Host.ui`, as a bundle drives them: n plain views
// mounted under one parent, then reversed, moved to another parent, and
// removed one by one (first child first), for each n given (default 10,000,
// 20,000, 40,000 and 80,000). Each step is timed until the layout thread and
// the main queue are idle again, the best of three rounds (the one least
// disturbed by the rest of the machine). The cost per child should stay about
// flat as n grows: the target is at most 1.5x the smallest n's at the largest.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/foundation/url.h"
#include "platform/host/bridge.h"
#include "platform/uikit/view.h"

namespace {

constexpr const char* steps[] = {"mount", "reverse", "move", "remove one by one"};

// Seconds per step for `count` children.
std::vector<double> runSteps(long count) {
  host::Bridge bridge(std::nullopt, {});
  bridge.uiManager()->registerRootView(1, std::make_shared<uikit::View>());
  auto timed = [&bridge](const std::string& script) {
    auto begin = std::chrono::steady_clock::now();
    bridge.runtime().evaluate(script, foundation::URL::fileURLWithPath("/bench.js"));
    foundation::RunLoop::main().run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  };
  std::string setUp =
      "const ui = Host.ui; ui.createView(2, 'View', 1, {}); ui.createView(3, 'View', 1, {});"
      "ui.setChildren(1, [2, 3]); const tags = [];";
  timed(setUp + "for (let tag = 10; tag < " + std::to_string(10 + count) + "; ++tag) tags.push(tag);");
  return {
      timed("for (const tag of tags) ui.createView(tag, 'View', 1, {}); ui.setChildren(2, tags);"),
      timed("tags.reverse(); ui.setChildren(2, tags);"),
      timed("ui.setChildren(3, tags);"),
      timed("for (const tag of tags) ui.removeView(tag);"),
  };
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::strtol(argv[i], nullptr, 10));
  if (counts.empty()) counts = {10'000, 20'000, 40'000, 80'000};
  std::vector<std::vector<double>> seconds;
  std::printf("%-18s", "children");
  for (long count : counts) std::printf("%14ld", count);
  std::printf("\n");
  for (long count : counts) {
    std::vector<double> best = runSteps(count);
    for (int round = 1; round < 3; ++round) {
      std::vector<double> again = runSteps(count);
      for (size_t step = 0; step < best.size(); ++step) best[step] = std::min(best[step], again[step]);
    }
    seconds.push_back(best);
  }
  bool met = true;
  for (size_t step = 0; step < std::size(steps); ++step) {
    std::printf("%-18s", steps[step]);
    for (size_t i = 0; i < counts.size(); ++i) std::printf("%12.3f s", seconds[i][step]);
    double first = seconds.front()[step] / double(counts.front());
    double last = seconds.back()[step] / double(counts.back());
    std::printf("   per child, largest against smallest: %.2fx\n", last / first);
    met = met && last / first <= 1.5;
  }
  std::printf("target (at most 1.5x per child): %s\n", met ? "met" : "missed");
  return 0;
}
