// Building an editor state (parse, queries, runs) against a bare parse of the
// same text. Run by hand: build/bin/bench_editor_state
#include <tree_sitter/api.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/best_seconds.h"
#include "bench/support/heap_use.h"
#include "editor/editor_state_building.h"
#include "editor/lumenkite_light_theme.h"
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

using MakeState = std::function<std::shared_ptr<const codeeditor::EditorState>(const std::string&)>;

MakeState byTextType(const std::string& textType) {
  return [textType](const std::string& text) { return editor::makeEditorState({text, textType, 14}); };
}

// JavaScript is not a text type of its own; its state is made directly.
std::shared_ptr<const codeeditor::EditorState> javascriptState(const std::string& text) {
  return std::make_shared<codeeditor::EditorState>(text, editor::makeLightTheme(14), languages::javascript(), nullptr);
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

void compare(const char* label, const std::string& text, const TSLanguage* grammar, const MakeState& makeState) {
  constexpr int kRepetitions = 5;
  double bare = bench::bestSeconds(
      [&] {
        TSParser* parser = ts_parser_new();
        ts_parser_set_language(parser, grammar);
        TSTree* tree = ts_parser_parse_string(parser, nullptr, text.data(), static_cast<uint32_t>(text.size()));
        ts_tree_delete(tree);
        ts_parser_delete(parser);
      },
      kRepetitions);
  std::size_t states = 0;
  double built = bench::bestSeconds([&] { states += makeState(text)->highlightRuns().size(); }, kRepetitions);

  std::size_t before = bench::resetHeapPeak();
  auto state = makeState(text);
  std::size_t peakBeyond = bench::peakHeapBytes() - before;
  std::size_t kept = bench::liveHeapBytes() - before;
  std::printf(
      "%-11s %8zu bytes  bare parse %7.1f ms  state %7.1f ms  ratio %4.2fx  peak %5.2f B/byte  kept %5.2f B/byte  (%zu "
      "runs)\n",
      label, text.size(), bare * 1e3, built * 1e3, built / bare, double(peakBeyond) / text.size(),
      double(kept) / text.size(), state->highlightRuns().size());
  (void)states;
}

}  // namespace

int main() {
  std::printf("target: ratio <= 2.0x, peak beyond the syntax tree <= 12 B/byte (text copy included)\n");
  compare("json", jsonText(1 << 20), languages::json()->grammar, byTextType("json"));
  compare("javascript", javascriptText(512 << 10), languages::javascript()->grammar, javascriptState);
  std::string html = htmlText(256 << 10);
  compare("html", html, languages::html()->grammar, byTextType("html"));
  double layers = bench::bestSeconds([&] { parseHtmlLayers(html); }, 5);
  double state = bench::bestSeconds([&] { editor::makeEditorState({html, "html", 14}); }, 5);
  std::printf(
      "html        against bare parses of the HTML and of every script and style body: %7.1f ms, ratio %4.2fx\n",
      layers * 1e3, state / layers);
  return 0;
}
