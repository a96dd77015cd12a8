// Building an editor state (parse, queries, runs) against a bare parse of the
// same text: ordinary texts, the shapes whose painting once grew faster than
// their captures (deep brackets, deep HTML, Bash after an unclosed `(`), and
// the memory of the state of 20 MB of JSON and of a search's results.
// Run by hand: build/bin/bench_editor_state
#include <tree_sitter/api.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/best_seconds.h"
#include "bench/support/heap_use.h"
#include "editor/code_editor_view.h"
#include "editor/editor_state_building.h"
#include "editor/lumenkite_light_theme.h"
#include "platform/foundation/run_loop.h"
#include "platform/languages/language_definitions.h"
namespace {

std::string repeatTo(const std::string& unit, std::size_t size) {
  std::string text;
  text.reserve(size + unit.size());
  while (text.size() < size) text += unit;
  return text;
}

std::string jsonText(std::size_t size) {
  std::string body =
      repeatTo(R"({"id": 12345, "name": "sample \"name\"", "tags": ["a", "b"], "ok": true, "ratio": 0.5, "none": null},
)",
               size);
  return "[\n" + body + "{}]\n";
}

std::string javascriptText(std::size_t size) {
  return repeatTo(R"(// A comment line
function compute(value, factor) {
  const result = value * factor + 42;
  if (result > 100) { return `large ${result}`; }
  for (let i = 0; i < 3; i++) { console.log("step", i); }
  return new Map([[value, result]]);
}
)",
                  size);
}

std::string htmlText(std::size_t size) {
  return "<!DOCTYPE html>\n<html>\n" +
         repeatTo(R"(<div class="card" id="c1"><p>Some <b>text</b> here</p><!-- note --></div>
<script>const total = items.reduce((a, b) => a + b, 0); console.log("total", total);</script>
<style>.card { margin: 4px; color: #333; } p > b { font-weight: bold; }</style>
)",
                  size) +
         "</html>\n";
}

// Bash reading lines after a `(` that nothing closes.
std::string bashAfterParen(std::size_t size) {
  return "(\n" + repeatTo("echo \"step $i\" | grep -v done > /dev/null\n", size);
}

using MakeState = std::function<std::shared_ptr<const codeeditor::EditorState>(const std::string&)>;

MakeState byTextType(const std::string& textType) {
  return [textType](const std::string& text) { return editor::makeEditorState({text, textType, 14}); };
}

// JavaScript is not a text type of its own; its state is made directly.
std::shared_ptr<const codeeditor::EditorState> javascriptState(const std::string& text) {
  return std::make_shared<codeeditor::EditorState>(text, editor::makeLightTheme(14), languages::javascript(), nullptr);
}

TSTree* bareParse(const std::string& text, const TSLanguage* grammar) {
  TSParser* parser = ts_parser_new();
  ts_parser_set_language(parser, grammar);
  TSTree* tree = ts_parser_parse_string(parser, nullptr, text.data(), static_cast<uint32_t>(text.size()));
  ts_parser_delete(parser);
  return tree;
}

// The HTML parse plus a bare parse of each script and style body in its own
// language: every layer the state parses, without queries.
void parseHtmlLayers(const std::string& text) {
  TSParser* parser = ts_parser_new();
  ts_parser_set_language(parser, languages::html()->grammar);
  TSTree* tree = ts_parser_parse_string(parser, nullptr, text.data(), static_cast<uint32_t>(text.size()));
  std::vector<std::pair<const TSLanguage*, TSRange>> bodies;
  std::vector<TSNode> stack{ts_tree_root_node(tree)};
  while (!stack.empty()) {
    TSNode node = stack.back();
    stack.pop_back();
    std::string type = ts_node_type(node);
    if (type == "script_element" || type == "style_element") {
      for (uint32_t i = 0; i < ts_node_child_count(node); ++i) {
        TSNode child = ts_node_child(node, i);
        if (std::string(ts_node_type(child)) != "raw_text") continue;
        bodies.push_back({type == "script_element" ? languages::javascript()->grammar : languages::css()->grammar,
                          {ts_node_start_point(child), ts_node_end_point(child), ts_node_start_byte(child),
                           ts_node_end_byte(child)}});
      }
      continue;
    }
    for (uint32_t i = 0; i < ts_node_child_count(node); ++i) stack.push_back(ts_node_child(node, i));
  }
  for (const auto& [grammar, range] : bodies) {
    ts_parser_set_language(parser, grammar);
    ts_parser_set_included_ranges(parser, &range, 1);
    ts_tree_delete(ts_parser_parse_string(parser, nullptr, text.data(), static_cast<uint32_t>(text.size())));
  }
  ts_tree_delete(tree);
  ts_parser_delete(parser);
}

// A target of 0: none, as for a language whose state parses more than the bare parse does.
void compare(const char* label, const std::string& text, const TSLanguage* grammar, const MakeState& makeState,
             double target, int repetitions = 5) {
  double bare = bench::bestSeconds([&] { ts_tree_delete(bareParse(text, grammar)); }, repetitions);
  std::size_t runs = 0;
  double built = bench::bestSeconds([&] { runs = makeState(text)->highlightRuns().size(); }, repetitions);
  char verdict[40] = "";
  if (target > 0) {
    std::snprintf(verdict, sizeof verdict, " (target <= %.1fx%s)", target, built / bare <= target ? "" : ", MISSED");
  }
  std::printf("%-11s %9zu bytes  bare parse %7.1f ms  state %7.1f ms  ratio %5.2fx%s  %zu runs\n", label, text.size(),
              bare * 1e3, built * 1e3, built / bare, verdict, runs);
}

// Peak and kept heap of the state, and the bytes of its trees alone (a bare
// parse), per byte of text.
void stateMemory(const char* label, const std::string& text, const TSLanguage* grammar, const MakeState& makeState) {
  std::size_t treeBefore = bench::treeSitterLiveBytes();
  TSTree* tree = bareParse(text, grammar);
  std::size_t treeBytes = bench::treeSitterLiveBytes() - treeBefore;
  ts_tree_delete(tree);

  std::size_t before = bench::resetHeapPeak();
  auto state = makeState(text);
  std::size_t peak = bench::peakHeapBytes() - before;
  std::size_t kept = bench::liveHeapBytes() - before;
  double bytes = double(text.size());
  std::printf(
      "%-11s %9zu bytes  state peak %6.2f B/byte  kept %6.2f B/byte  against the tree %6.2f B/byte and the text "
      "1.00 B/byte  (%zu runs)\n",
      label, text.size(), peak / bytes, kept / bytes, treeBytes / bytes, state->highlightRuns().size());
}

// Peak and kept heap of a search through the editor view, its highlighted
// ranges and the layout pass that follows, per result.
void searchMemory(const std::string& text, const std::string& query) {
  auto view = editor::CodeEditorView::initWithBridge(nullptr);
  view->setTextType("plain");
  view->setText(text);
  foundation::RunLoop::main().run();  // the state is built and installed
  view->textView().setFrame({{0, 0}, {375, 600}});
  view->textView().layoutIfNeeded();

  std::size_t before = bench::resetHeapPeak();
  view->setSearchQuery(query);
  view->textView().layoutIfNeeded();
  std::size_t peak = bench::peakHeapBytes() - before;
  std::size_t kept = bench::liveHeapBytes() - before;
  std::size_t results = view->textView().highlightedRanges().count();
  std::printf(
      "search     %9zu bytes for \"%s\": %zu results  peak %6.1f B/result  kept %6.1f B/result  against a range's "
      "%zu B\n",
      text.size(), query.c_str(), results, double(peak) / results, double(kept) / results,
      sizeof(codeeditor::Utf16Range));
}

}  // namespace

int main() {
  bench::countTreeSitterHeap();
  compare("json", jsonText(1 << 20), languages::json()->grammar, byTextType("json"), 2.0);
  compare("javascript", javascriptText(512 << 10), languages::javascript()->grammar, javascriptState, 2.0);
  std::string html = htmlText(256 << 10);
  compare("html", html, languages::html()->grammar, byTextType("html"), 0);
  double layers = bench::bestSeconds([&] { parseHtmlLayers(html); }, 5);
  double state = bench::bestSeconds([&] { editor::makeEditorState({html, "html", 14}); }, 5);
  std::printf(
      "html        against bare parses of the HTML and of every script and style body: %7.1f ms, ratio %4.2fx "
      "(target <= 2.0x%s)\n",
      layers * 1e3, state / layers, state / layers <= 2.0 ? "" : ", MISSED");

  compare("deep json", std::string(200'000, '['), languages::json()->grammar, byTextType("json"), 3.0);
  compare("deep html", repeatTo("<div>", 5 * 10'000), languages::html()->grammar, byTextType("html"), 3.0, 2);
  compare("bash (", bashAfterParen(400 << 10), languages::bash()->grammar, byTextType("bash"), 3.0);

  const std::string big = jsonText(20 << 20);
  stateMemory("json 20 MB", big, languages::json()->grammar, byTextType("json"));
  searchMemory(big, "\"");
  return 0;
}
