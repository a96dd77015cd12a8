// Random typing into every highlighted language, the highlighting compared
// every ten edits with a state made afresh from the same text, before typing
// pauses. The runtime's incremental parse may differ from a fresh one after
// error recovery, so a difference counts only where the trees agree. The seeds include runs that
// once drifted.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/codeeditor/text_view.h"
#include "platform/foundation/run_loop.h"
#include "platform/languages/language_definitions.h"
#include "tests/platform/codeeditor/highlighting_comparison.h"

namespace codeeditor {
namespace {

// The same shape: every node's type, field, extent and missing flag.
bool sameTree(const TSTree* a, const TSTree* b) {
  if (!a || !b) return a == b;
  TSTreeCursor x = ts_tree_cursor_new(ts_tree_root_node(a));
  TSTreeCursor y = ts_tree_cursor_new(ts_tree_root_node(b));
  bool same = true;
  for (;;) {
    TSNode m = ts_tree_cursor_current_node(&x);
    TSNode n = ts_tree_cursor_current_node(&y);
    if (ts_node_symbol(m) != ts_node_symbol(n) || ts_node_start_byte(m) != ts_node_start_byte(n) ||
        ts_node_end_byte(m) != ts_node_end_byte(n) || ts_node_is_missing(m) != ts_node_is_missing(n) ||
        ts_tree_cursor_current_field_id(&x) != ts_tree_cursor_current_field_id(&y)) {
      same = false;
      break;
    }
    bool down = ts_tree_cursor_goto_first_child(&x);
    if (down != ts_tree_cursor_goto_first_child(&y)) {
      same = false;
      break;
    }
    if (down) continue;
    bool moved = false;
    for (;;) {
      bool next = ts_tree_cursor_goto_next_sibling(&x);
      if (next != ts_tree_cursor_goto_next_sibling(&y)) {
        same = false;
        break;
      }
      if (next) {
        moved = true;
        break;
      }
      bool up = ts_tree_cursor_goto_parent(&x);
      ts_tree_cursor_goto_parent(&y);
      if (!up) break;
    }
    if (!same || !moved) break;
  }
  ts_tree_cursor_delete(&x);
  ts_tree_cursor_delete(&y);
  return same;
}

bool sameRanges(const std::vector<TSRange>& a, const std::vector<TSRange>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TSRange& x, const TSRange& y) {
    return x.start_byte == y.start_byte && x.end_byte == y.end_byte;
  });
}

// The runtime's parses agree: the host trees, and the trees of the injections
// over the same text. Which injections there are is the highlighter's own
// work, so a missing or stale one still counts.
bool parsesAgree(const SyntaxLayers& incremental, const SyntaxLayers& fresh) {
  if (!incremental.root() || !fresh.root()) return !incremental.root() && !fresh.root();
  if (!sameTree(incremental.root()->tree.get(), fresh.root()->tree.get())) return false;
  bool agree = true;
  fresh.forEachLayer([&](const SyntaxLayer& wanted) {
    if (&wanted == fresh.root()) return;
    incremental.forEachLayer([&](const SyntaxLayer& layer) {
      if (&layer != incremental.root() && layer.languageName == wanted.languageName &&
          sameRanges(layer.includedRanges, wanted.includedRanges) && !sameTree(layer.tree.get(), wanted.tree.get()))
        agree = false;
    });
  });
  return agree;
}

struct Typing {
  const char* name;
  std::shared_ptr<const TreeSitterLanguage> (*language)();
  std::string text;
  std::string alphabet;  // letters and the language's structure characters
};

std::string randomKeys(std::mt19937& random, const std::string& alphabet) {
  std::string keys;
  for (std::uint32_t n = 1 + random() % 3; n > 0; --n) keys += alphabet[random() % alphabet.size()];
  return keys;
}

TEST(HighlightingDrift, RandomTypingMatchesAFreshStateWhereTheTreesAgree) {
  foundation::TestClock clock;  // the incremental parses, without the fresh one of a pause
  const std::vector<Typing> cases = {
      {"json", languages::json,
       "[\n  {\"id\": 1, \"name\": \"a \\\"b\\\"\", \"tags\": [\"x\", true, null]},\n  {\"k\": -2.5e3, \"v\": "
       "\"w\"}\n]\n",
       "ab1\"{}[]:, \\\n"},
      {"html", languages::html,
       "<html>\n<p class=\"c\">Hi <b>you</b></p>\n<script>let a = `t${1}`; // c\nf(/x+/, {k: 'v'});\n"
       "function g(p) { return p * 2; }</script>\n<style>p { color: red; }\na.b > c { margin: 0 1px; }</style>\n"
       "<script>var b = 2;</script><style>d { top: 0 }</style>\n<!-- note -->\n</html>\n",
       "<>/\"= \nscriptlyle{};`$-!"},
      {"javascript", languages::javascript,
       "// c\nconst a = [1, 'b', `t${x}`];\nfunction f(p) { return p?.q ?? /r+/g; }\nclass K { m() {} }\n",
       "a1'\"`${}()[];=./ \n"},
      {"css", languages::css,
       "a.b > c { color: #fff; margin: 0 1px !important; }\n@media (x: 1) { d::before { content: \"e\"; } }\n",
       "a1.#:;{}()\"@! -\n"},
      {"graphql", languages::graphql,
       "query Q($a: Int = 1) {\n  f(b: \"c\", d: [1, 2]) { ...F @skip(if: true) }\n}\n"
       "fragment F on T { g }\n",
       "a1$:\"(){}[]@.! \n"},
      {"bash", languages::bash,
       "#!/bin/sh\nx=\"a $b\"\nif [ -n \"$x\" ]; then echo 'y' | cat; fi\nfor i in 1 2; do f $i; done\n",
       "a1$\"'[]{}();|=# \n"},
  };
  auto provider = std::make_shared<testing::WebLanguages>();
  for (const auto& c : cases) {
    int compared = 0;
    for (unsigned seed : {1, 2, 6, 36, 37}) {
      std::mt19937 random(seed);
      TextView view;
      view.setState(testing::stateOf(c.text, c.language(), provider));
      for (int step = 1; step <= 300; ++step) {
        std::uint32_t at = random() % (view.length().value + 1);
        if (random() % 3 == 0) {
          view.setSelectedRange({at, 0});
          for (std::uint32_t n = 1 + random() % 3; n > 0; --n) view.deleteBackward();
        } else {
          view.setSelectedRange({at, random() % 4 == 0 ? random() % 4 : 0});
          view.insertText(randomKeys(random, c.alphabet));
        }
        if (step % 10 != 0) continue;
        foundation::RunLoop::main().run();
        auto fresh = testing::stateOf(view.text(), c.language(), provider);
        if (!parsesAgree(view.syntaxLayers(), fresh->syntaxLayers())) continue;
        ++compared;
        auto length = view.length().value;
        auto drawn = testing::namePerUnit(testing::named(view.highlightRuns(), view.highlightStyles()), length);
        auto wanted = testing::namePerUnit(testing::named(fresh->highlightRuns(), fresh->highlightStyles()), length);
        auto [differs, _] = std::mismatch(drawn.begin(), drawn.end(), wanted.begin());
        EXPECT_TRUE(differs == drawn.end())
            << c.name << " seed " << seed << " step " << step << ": unit " << (differs - drawn.begin()) << " is \""
            << *differs << "\", not \"" << wanted[differs - drawn.begin()] << "\"\ntext: " << view.text();
      }
    }
    // Error recovery must not leave the test with nothing to compare.
    EXPECT_GE(compared, 100) << c.name;
  }
}

}  // namespace
}  // namespace codeeditor
