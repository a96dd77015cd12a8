// Once typing pauses, the highlighting is what a state made afresh from the
// same text shows, however the runtime recovered from errors while several
// keys were parsed at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/codeeditor/text_view.h"
#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/run_loop.h"
#include "platform/languages/language_definitions.h"
#include "tests/platform/codeeditor/highlighting_comparison.h"
#include "tests/support/repeated_text.h"

namespace codeeditor {
namespace {

using foundation::RunLoop;

// The first unit whose capture differs from a fresh state's, or "" when none does.
std::string firstDifference(const TextView& view, const std::shared_ptr<const TreeSitterLanguage>& language,
                            const std::shared_ptr<const LanguageProvider>& provider) {
  auto fresh = testing::stateOf(view.text(), language, provider);
  auto length = view.length().value;
  auto drawn = testing::namePerUnit(testing::named(view.highlightRuns(), view.highlightStyles()), length);
  auto wanted = testing::namePerUnit(testing::named(fresh->highlightRuns(), fresh->highlightStyles()), length);
  auto differs = std::mismatch(drawn.begin(), drawn.end(), wanted.begin()).first;
  if (differs == drawn.end()) return "";
  auto unit = differs - drawn.begin();
  auto count = std::inner_product(drawn.begin(), drawn.end(), wanted.begin(), 0, std::plus<>(), std::not_equal_to<>());
  return std::to_string(count) + " units differ, the first at " + std::to_string(unit) + " is \"" + *differs +
         "\", not \"" + wanted[unit] + "\"\ntext: " + view.text();
}

using test_support::repeated;

// One insertion of one to three keys or one to three deletions, somewhere.
void typeRandomly(TextView& view, std::mt19937& random, const std::string& alphabet) {
  std::uint32_t at = random() % (view.length().value + 1);
  if (random() % 3 == 0) {
    view.setSelectedRange({at, 0});
    for (std::uint32_t n = 1 + random() % 3; n > 0; --n) view.deleteBackward();
    return;
  }
  std::string keys;
  for (std::uint32_t n = 1 + random() % 3; n > 0; --n) keys += alphabet[random() % alphabet.size()];
  view.setSelectedRange({at, random() % 4 == 0 ? random() % 4 : 0});
  view.insertText(keys);
}

struct Typing {
  const char* name;
  std::shared_ptr<const TreeSitterLanguage> (*language)();
  std::string text;
};

// Letters and the structure characters of every language.
const std::string kKeys = "abqx1{[\"'<>/;,:=()}]$@.` \n";

TEST(PausedTyping, HighlightingEqualsAFreshStateOnceSeveralKeysAParseHavePaused) {
  const std::vector<Typing> cases = {
      {"graphql", languages::graphql,
       repeated("query Q($a: Int = 1, $b: [ID!]) {\n  f(b: \"c\", d: [1, 2]) {\n    g { h ...F @skip(if: $a) }\n"
                "  }\n}\nfragment F on T { i j(k: {l: 2}) }\n"
                "mutation M($m: String) @live { n(o: $m) { p } }\n",
                12)},
      {"javascript", languages::javascript,
       "// c\nconst a = [1, 'b', `t${x}`];\nfunction f(p) { return p?.q ?? /r+/g; }\nclass K { m() {} }\n"
       "let o = {k: (v) => v * 2, 's': \"t\"};\nif (a < 2 && o > 1) { f(o); }\n"},
      {"html", languages::html,
       "<html>\n<p class=\"c\">Hi <b>you</b></p>\n<script>let a = `t${1}`; // c\nf(/x+/, {k: 'v'});\n"
       "function g(p) { return p * 2; }</script>\n<style>p { color: red; }\na.b > c { margin: 0 1px; }</style>\n"
       "<script>var b = 2;</script><style>d { top: 0 }</style>\n<!-- note -->\n</html>\n"},
      {"json", languages::json, "[\n  {\"id\": 1, \"name\": \"a\", \"tags\": [\"x\", true, null]},\n  {\"k\": -2.5e3}\n]\n"},
      {"css", languages::css, "a.b > c { color: #fff; margin: 0 1px !important; }\n@media (x: 1) { d { e: f } }\n"},
      {"bash", languages::bash, "x=\"a $b\"\nif [ -n \"$x\" ]; then echo 'y' | cat; fi\nfor i in 1 2; do f $i; done\n"},
  };
  auto provider = std::make_shared<testing::WebLanguages>();
  for (const auto& c : cases) {
    for (unsigned seed : {1, 2, 3}) {
      foundation::TestClock clock;
      std::mt19937 random(seed);
      TextView view;
      view.setState(testing::stateOf(c.text, c.language(), provider));
      for (int pause = 1; pause <= 6; ++pause) {
        // Several keys between run-loop turns: each parse takes in what came while the one before ran.
        for (int turn = 0; turn < 6; ++turn) {
          for (std::uint32_t keys = 1 + random() % 4; keys > 0; --keys) typeRandomly(view, random, kKeys);
          RunLoop::main().run();
        }
        clock.advance(SyntaxHighlighter::kTypingPause);
        RunLoop::main().run();
        std::string difference = firstDifference(view, c.language(), provider);
        EXPECT_EQ(difference, "") << c.name << " seed " << seed << " pause " << pause;
      }
    }
  }
}

TEST(PausedTyping, AMistypedEndTagLeavingAScriptOpenIsParsedAfreshOncePaused) {
  foundation::TestClock clock;
  auto provider = std::make_shared<testing::WebLanguages>();
  TextView view;
  view.setState(testing::stateOf("<p>a</p>\n<script>let a = 'b';\nf(a);</script>\n<p class=\"c\">d</p>\n"
                                 "<style>p { color: red; }</style>\n",
                                 languages::html(), provider));
  std::string tag = "</script>";
  auto at = static_cast<std::uint32_t>(view.text().find(tag));
  view.setSelectedRange({at + 5, 0});
  for (std::string_view keys : {"v", "w"}) view.insertText(keys);
  RunLoop::main().run();
  view.setSelectedRange({at + 2, 2});
  view.insertText("sc");
  view.deleteBackward();
  view.insertText("c");
  RunLoop::main().run();
  ASSERT_NE(view.text().find("</scrvwipt>"), std::string::npos) << view.text();
  clock.advance(SyntaxHighlighter::kTypingPause);
  RunLoop::main().run();
  EXPECT_EQ(firstDifference(view, languages::html(), provider), "");
}

// Holds every worker of the global queues busy until released, so that work
// queued meanwhile waits behind it.
class BusyGlobalQueue {
 public:
  BusyGlobalQueue() {
    auto released = released_.get_future().share();
    // More than the queue has workers: it has one per core.
    for (unsigned i = 0, n = std::thread::hardware_concurrency() + 2; i < n; ++i) {
      foundation::DispatchQueue::global(foundation::QualityOfService::userInitiated).async([released] {
        released.wait();
      });
    }
  }
  void release() { released_.set_value(); }

 private:
  std::promise<void> released_;
};

TEST(PausedTyping, AKeyTypedWhileTheFreshParseRunsWinsOverIt) {
  foundation::TestClock clock;
  TextView view;
  view.setState(testing::stateOf("query { a(b: ", languages::graphql(), nullptr));
  view.setSelectedRange({view.length().value, 0});
  view.insertText("c)");
  RunLoop::main().run();
  // The fresh parse is queued when the pause comes; a key at the top comes right after it, before it runs.
  BusyGlobalQueue busy;
  RunLoop::main().addTimerAt(clock.now() + SyntaxHighlighter::kTypingPause + std::chrono::nanoseconds(1), [&] {
    view.setSelectedRange({0, 0});
    view.insertText("#");
    busy.release();
  });
  clock.advance(SyntaxHighlighter::kTypingPause + std::chrono::nanoseconds(1));
  RunLoop::main().run();
  ASSERT_EQ(view.text(), "#query { a(b: c)");
  clock.advance(SyntaxHighlighter::kTypingPause);
  RunLoop::main().run();
  EXPECT_EQ(firstDifference(view, languages::graphql(), nullptr), "");
}

}  // namespace
}  // namespace codeeditor
