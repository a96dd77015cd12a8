// Main-thread time per keystroke of a text view, against a bare loop making
// the same insertions (its CPU time too) in tree-sitter trees of the same text (edit, then
// reparse with the old tree), for: 1 MiB of JSON typed at scattered places;
// the same after a character that broke its structure; 1 MiB of HTML with
// about 10,000 script and style bodies, typed into the bodies (its bare loop
// reparses the HTML tree and the one body edited); about 2 MB of a shallow
// JSON array of small objects, typed into the key at its top; and return keys
// in the middle of 1 MiB of JSON. Each shape is typed twice: back to back,
// the run loop running only after the last key, and as a typist types, the
// run loop running between keys so that parses land and the main-queue work
// they bring counts with the key before them. Main-thread time is the main
// thread's CPU time, so that the load of the machine does not count. Also the
// same keys back to back into the editor view, whose delegate answers,
// toolbar rebuild and change-report scheduling follow every key. Catching up
// after the keys typed back to back (wall-clock time until the last parse has
// landed) is held against one bare key and against the bare trees given every
// key's edit and then reparsed once each, host and touched bodies. Run by hand:
// build/bin/bench_text_view_typing [keys] [rounds] [gap ms] [anywhere]
#include <cstdio>
#include <cstdlib>

#include "bench/text_view_typing_input.h"
#include "editor/code_editor_view.h"
#include "editor/editor_state_building.h"
#include "platform/codeeditor/text_view.h"
#include "platform/foundation/run_loop.h"

namespace {

using namespace typing;

void runMainLoopFor(std::chrono::milliseconds gap) {
  auto& loop = foundation::RunLoop::main();
  loop.addTimer(gap, [&loop] { loop.stop(0); });
  loop.run();
}

void press(codeeditor::TextView& view, const Keystroke& key) {
  if (key.at != kAtCaret) view.setSelectedRange({key.at, 0});
  view.insertText(std::string(1, key.typed));
}

struct Timing {
  double perKey = 1e9;    // main-thread seconds, on average
  double worstKey = 1e9;  // main-thread seconds
  double catchUp = 1e9;   // wall-clock seconds from the last key until the highlighting has caught up
  void keepBest(const Timing& other) {
    perKey = std::min(perKey, other.perKey);
    worstKey = std::min(worstKey, other.worstKey);
    catchUp = std::min(catchUp, other.catchUp);
  }
};

// With a gap, the run loop runs that long after each key.
Timing textViewLoop(const std::string& text, const std::string& textType, const std::vector<Keystroke>& keys,
                    std::chrono::milliseconds gap) {
  codeeditor::TextView view;
  view.setState(editor::makeEditorState({text, textType, 14}));
  double total = 0;
  double worst = 0;
  for (const auto& key : keys) {
    double start = threadSeconds();
    press(view, key);
    if (gap.count() > 0) runMainLoopFor(gap);
    double spent = threadSeconds() - start;
    total += spent;
    worst = std::max(worst, spent);
  }
  // Caught up when the parses have landed; the fresh parse of a pause is not waited for.
  foundation::TestClock clock;
  auto typed = Clock::now();
  foundation::RunLoop::main().run();  // the last parse lands
  return {total / double(keys.size()), worst, std::chrono::duration<double>(Clock::now() - typed).count()};
}

// The editor view as the host makes it, its state installed from the `text`
// prop; each key goes through the view's delegate answers.
double editorViewLoop(const std::string& text, const std::string& textType, const std::vector<Keystroke>& keys) {
  auto view = editor::CodeEditorView::initWithBridge(nullptr);
  view->setTextType(textType);
  view->setText(text);
  foundation::RunLoop::main().run();  // the state is built and installed
  double start = threadSeconds();
  for (const auto& key : keys) press(view->textView(), key);
  double seconds = threadSeconds() - start;
  foundation::RunLoop::main().run();  // the one report after the burst
  return seconds / double(keys.size());
}

using BareLoop = double (*)(std::string, const std::vector<Keystroke>&, bool);

struct Shape {
  const char* label;
  std::string text;
  std::string textType;
  std::vector<Keystroke> keys;      // for the bare loop
  std::vector<Keystroke> viewKeys;  // for the views: the same, or at the caret
  BareLoop bareLoop;
};

void compare(const Shape& shape, int rounds, int spacedKeys, std::chrono::milliseconds gap) {
  double bare = 1e9;
  double bareCatchUp = 1e9;
  Timing backToBack;
  Timing spaced;
  double editorView = 1e9;
  std::vector<Keystroke> fewer(shape.viewKeys.begin(),
                               shape.viewKeys.begin() + std::min<std::size_t>(shape.viewKeys.size(), spacedKeys));
  for (int round = 0; round < rounds; ++round) {
    bare = std::min(bare, shape.bareLoop(shape.text, shape.keys, false) / double(shape.keys.size()));
    bareCatchUp = std::min(bareCatchUp, shape.bareLoop(shape.text, shape.keys, true));
    backToBack.keepBest(textViewLoop(shape.text, shape.textType, shape.viewKeys, std::chrono::milliseconds(0)));
    spaced.keepBest(textViewLoop(shape.text, shape.textType, fewer, gap));
    editorView = std::min(editorView, editorViewLoop(shape.text, shape.textType, shape.viewKeys));
  }
  auto us = [](double seconds) { return seconds * 1e6; };
  std::printf(
      "%-8s %7zu bytes: bare %7.1f us/key | back to back, %zu keys: %7.1f us/key (worst %7.1f), caught up %7.1f ms "
      "(%5.2fx a bare key, %5.2fx the bare trees' %.1f ms) | %lld ms apart, %zu keys: %7.1f us/key (worst %7.1f) | "
      "editor view %7.1f us/key\n",
      shape.label, shape.text.size(), us(bare), shape.viewKeys.size(), us(backToBack.perKey), us(backToBack.worstKey),
      backToBack.catchUp * 1e3, backToBack.catchUp / bare, backToBack.catchUp / bareCatchUp, bareCatchUp * 1e3,
      static_cast<long long>(gap.count()), fewer.size(), us(spaced.perKey), us(spaced.worstKey), us(editorView));
  std::fflush(stdout);
}

}  // namespace

// Arguments: keys typed back to back (1000), rounds (3, the best of them
// counts), the typist's gap in ms (40), and "anywhere" to add a run of
// structure-breaking keys anywhere in the text. Spaced runs type at most 50 keys.
int main(int argc, char** argv) {
  int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  std::chrono::milliseconds gap(argc > 3 ? std::atoi(argv[3]) : 40);
  const int spacedKeys = 50;
  std::printf(
      "targets: at most 1 ms of main-thread time per key; caught up at most 1.5x one bare keystroke of the layers "
      "the keys touched (the bare trees given every key's edit, then reparsed once each)\n");
  std::string json = jsonText(1 << 20);
  auto scattered = keystrokes(json, count, kJsonPlaces);
  compare({"valid", json, "json", scattered, scattered, bareLoop}, rounds, spacedKeys, gap);
  std::string broken = json;
  broken.insert(broken.begin() + static_cast<std::ptrdiff_t>(broken.size() / 2), '{');
  auto brokenKeys = keystrokes(broken, count, kJsonPlaces);
  compare({"broken", broken, "json", brokenKeys, brokenKeys, bareLoop}, rounds, spacedKeys, gap);
  std::string html = htmlText(1 << 20);
  auto htmlKeys = keystrokes(html, count, kHtmlPlaces);
  compare({"html", html, "html", htmlKeys, htmlKeys, htmlBareLoop}, rounds, spacedKeys, gap);
  std::string shallow = shallowJsonText(2 << 20);
  auto topKeys = typedAt(2, count, 'b');
  compare({"shallow", shallow, "json", topKeys, topKeys, bareLoop}, rounds, spacedKeys, gap);
  // After `"ok": true,` of an object halfway down; each return leaves the caret on the new line.
  auto middle = static_cast<std::uint32_t>(json.find("\"ok\": true,", json.size() / 2) + 11);
  auto returns = typedAt(middle, std::min(count, 100), '\n');
  auto returnsAtCaret = returns;
  for (std::size_t i = 1; i < returnsAtCaret.size(); ++i) returnsAtCaret[i].at = kAtCaret;
  compare({"returns", json, "json", returns, returnsAtCaret, bareLoop}, rounds, spacedKeys, gap);
  if (argc > 4 && std::string(argv[4]) == "anywhere") {
    auto keys = anywhere(json.size(), count);
    compare({"anywhere", json, "json", keys, keys, bareLoop}, rounds, spacedKeys, gap);
  }
  return 0;
}
