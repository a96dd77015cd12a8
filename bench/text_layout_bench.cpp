// Measuring a text with the code editor's layout services, as a text view
// holds them and as the editor's layout node drives them on every change,
// against a bare pass over the same text that counts its UTF-16 code units
// and line breaks; and a layout pass that prepares every line with a search
// result on each, against the same pass without results.
// Run by hand: build/bin/bench_text_layout [repetitions]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/heap_use.h"
#include "editor/code_editor_shadow_view.h"
#include "editor/lumenkite_light_theme.h"
#include "platform/codeeditor/layout/text_layout_services.h"
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kTextBytes = 1 << 20;
constexpr std::size_t kLines = 20'000;
constexpr double kWidth = 375;

// Prose and code-like words of ASCII, with some lines of accented Latin,
// CJK, emoji and combining marks, and some indented by tabs: about the mix of
// a captured response body. Exactly kTextBytes bytes in kLines lines.
std::string sampleText() {
  static const std::vector<std::string> words = {"the",    "request",  "header", "value", "\"id\":",
                                                 "12345,", "function", "return", "{",     "}",
                                                 "const",  "=",        "token",  "a",     "content",
                                                 "length", "cache",    "to",     "of",    "https://example.com/path"};
  static const std::vector<std::string> wideWords = {"caf\u00e9",  "\u00fcber",      "\u4e2d\u6587",
                                                     "\U0001F600", "e\u0301t\u00e9", "\u05e9\u05dc\u05d5\u05dd"};
  std::mt19937 random(7);
  std::string text;
  text.reserve(kTextBytes);
  const std::size_t lineBudget = (kTextBytes - (kLines - 1)) / kLines;
  for (std::size_t line = 0; line < kLines; ++line) {
    std::size_t lineStart = text.size();
    std::size_t target = line + 1 == kLines ? kTextBytes - text.size() : random() % (2 * lineBudget + 1);
    bool wide = random() % 10 == 0;
    if (random() % 16 == 0) text += "\t\t";
    while (text.size() - lineStart < target) {
      const auto& word =
          wide && random() % 4 == 0 ? wideWords[random() % wideWords.size()] : words[random() % words.size()];
      if (text.size() - lineStart + word.size() + 1 > target) break;
      text += word;
      text += ' ';
    }
    while (text.size() - lineStart < target) text += 'x';
    if (line + 1 < kLines) text += '\n';
  }
  // Keep the total exact whatever the random lengths came to.
  if (text.size() > kTextBytes) {
    std::size_t cut = kTextBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
  }
  while (text.size() < kTextBytes) text += 'x';
  return text;
}

struct Counts {
  std::size_t utf16 = 0;
  std::size_t lineBreaks = 0;
};

Counts bareCount(const std::string& text) {
  Counts counts;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; ++i) {
    unsigned char byte = bytes[i];
    counts.utf16 += (byte & 0xC0) != 0x80;
    counts.utf16 += byte >= 0xF0;
    if (byte == '\n') {
      ++counts.lineBreaks;
    } else if (byte == '\r') {
      ++counts.lineBreaks;
      if (i + 1 < size && bytes[i + 1] == '\n') ++i;
    }
  }
  return counts;
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// As the layout node sets its services up once its props are set.
void configure(codeeditor::TextLayoutServices& services) {
  services.setTheme(editor::makeLightTheme(14));
  services.setTextContainerInset({5, 5, 0, 5});
  services.setShowLineNumbers(true);
  services.setLineWrappingEnabled(true);
}

// The services as a text view holds them.
struct Services {
  codeeditor::TextLayoutServices services;
  Services() { configure(services); }
  double measure(const std::string& text) {
    services.setText(text);
    return services.layout(kWidth, {{0, 0}, {kWidth, 10'000}}).height;
  }
};

// The layout node as the host drives it: a text prop, then the layout step.
struct Node {
  editor::CodeEditorShadowView node;
  Node() {
    node.setTextBottomInset(0);
    node.setShowLineNumbers(true);
    node.setWrapLines(true);
  }
  double measure(const std::string& text) {
    node.setText(text);
    host::LayoutMetrics metrics;
    metrics.frame = {{0, 0}, {kWidth, 0}};
    host::LayoutContext context;
    node.layoutWithMetrics(metrics, context);
    return node.intrinsicContentSize().height;
  }
};

template <typename Pipeline>
void report(const char* label, const std::string& text, const std::string& changed, int repetitions) {
  // The font tables are made once per process and shared by every layout;
  // they are made here, before anything is measured.
  Pipeline().measure("warm \u00e9 up");

  std::size_t before = bench::resetHeapPeak();
  {
    Pipeline pipeline;
    pipeline.measure(text);
    pipeline.measure(changed);
  }
  double peak = static_cast<double>(bench::peakHeapBytes() - before) / static_cast<double>(text.size());

  // Interleaved, so that both sides of each ratio meet the same load of the
  // machine, and each timed run right after an untimed one of the same work,
  // so that both meet the same caches.
  Pipeline pipeline;
  std::size_t sink = 0;
  double height = 0;
  std::vector<double> bareTimes, fullTimes, changeTimes;
  auto time = [](std::vector<double>& times, const std::function<void()>& work) {
    auto start = Clock::now();
    work();
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  };
  for (int i = 0; i < repetitions; ++i) {
    sink += bareCount(text).utf16;
    time(bareTimes, [&] { sink += bareCount(text).utf16; });
    pipeline.measure(text);
    time(fullTimes, [&] { height = pipeline.measure(text); });
    time(changeTimes, [&] { pipeline.measure(changed); });
  }
  double bare = median(bareTimes);
  double full = median(fullTimes);
  double afterChange = median(changeTimes);
  std::printf(
      "%-9s bare count %6.3f ms  measure %6.3f ms, ratio %4.2fx  after a change %6.3f ms, ratio %4.2fx  "
      "peak %4.2f B/byte  (height %.0f)\n",
      label, bare * 1e3, full * 1e3, full / bare, afterChange * 1e3, afterChange / bare, peak, height);
  if (sink == 0) std::printf("nothing counted\n");
}

// One search result at the start of every line, with an id as long as a UUID.
std::vector<codeeditor::HighlightedRange> oneResultPerLine(const std::string& text) {
  std::vector<codeeditor::HighlightedRange> results;
  const auto color = uikit::Color::systemYellow().withAlphaComponent(0.4);
  std::uint32_t units = 0, lineStart = 0;
  auto addFor = [&](std::uint32_t lineEnd) {
    std::uint32_t length = std::min<std::uint32_t>(std::max<std::uint32_t>(lineEnd - lineStart, 1), 4);
    char id[40];
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012zu", results.size());
    results.push_back({id, {{lineStart}, length}, color, 0});
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      addFor(units);
      lineStart = units + 1;
    }
    units += ((byte & 0xC0) != 0x80) + (byte >= 0xF0);
  }
  addFor(units);
  return results;
}

// A layout pass over the whole text that prepares every line, as a text view
// that the layout node sized to its whole content makes after a search,
// with a result on every line against the same pass with none.
void reportResults(const std::string& text, int repetitions) {
  const std::vector<codeeditor::HighlightedRange> results = oneResultPerLine(text);
  const std::vector<codeeditor::HighlightedRange> none;
  codeeditor::TextLayoutServices services;
  configure(services);
  const uikit::Rect everything{{0, 0}, {kWidth, 1e9}};
  auto pass = [&](const std::vector<codeeditor::HighlightedRange>& ranges) {
    services.setText(text);
    services.highlightService.setHighlightedRanges(ranges);
    services.layout(kWidth, everything);
  };
  pass(results);
  const std::size_t prepared = services.layoutManager.visibleLineCount();
  const std::size_t visitsBefore = services.highlightService.rangeVisits();
  pass(results);
  const std::size_t visits = services.highlightService.rangeVisits() - visitsBefore;
  std::vector<double> withoutTimes, withTimes;
  auto time = [&](std::vector<double>& times, const std::vector<codeeditor::HighlightedRange>& ranges) {
    auto start = Clock::now();
    pass(ranges);
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  };
  for (int i = 0; i < repetitions; ++i) {
    time(withoutTimes, none);
    time(withTimes, results);
  }
  double without = median(withoutTimes);
  double with = median(withTimes);
  std::printf(
      "results   %zu results on %zu prepared lines: pass without %6.3f ms  with %6.3f ms, ratio %4.2fx  "
      "(%zu ranges looked at in one pass)\n",
      results.size(), prepared, without * 1e3, with * 1e3, with / without, visits);
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
  std::string text = sampleText();
  std::string changed = text;
  changed[changed.size() / 2] = changed[changed.size() / 2] == 'a' ? 'b' : 'a';
  Counts counts = bareCount(text);
  std::printf("text: %zu bytes, %zu UTF-16 code units, %zu lines, width %.0f\n", text.size(), counts.utf16,
              counts.lineBreaks + 1, kWidth);
  std::printf("target: ratio <= 3.0x, peak <= 3.0 B/byte (the pipeline's own copy of the text included)\n");
  report<Services>("services", text, changed, repetitions);
  report<Node>("node", text, changed, repetitions);
  std::printf("target: a pass with a result on every line <= 1.5x the pass without\n");
  reportResults(text, repetitions);
  return 0;
}
