#pragma once

#include <tree_sitter/api.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/codeeditor/editor_state.h"
#include "platform/codeeditor/highlight_map.h"
#include "platform/codeeditor/highlight_run.h"
#include "platform/codeeditor/highlight_style.h"
#include "platform/codeeditor/syntax_layers.h"
#include "platform/codeeditor/text_storage.h"
#include "platform/codeeditor/tree_sitter_owners.h"
#include "platform/foundation/run_loop.h"

namespace codeeditor {

// Keeps a text's highlighting current while it is edited. An edit moves the
// syntax trees and the highlighting with the text at once; the reparse runs
// on a global queue over a copy of the text and trees, at most one at a time,
// and its result is painted on the main queue where the captures may have
// changed, after the edits that came meanwhile have moved it too. The
// highlighting is stale only until then. Once the keys pause, trees that
// went through error recovery are parsed afresh off the main thread, so that
// the highlighting becomes what reopening the text would show. Main thread only.
class SyntaxHighlighter {
 public:
  // How long after the last edit typing counts as paused.
  static constexpr foundation::MonotonicClock::duration kTypingPause = std::chrono::milliseconds(300);
  // A key stops the running parse only this soon after the last one landed,
  // so that steady typing still sees its highlighting.
  static constexpr foundation::MonotonicClock::duration kLandingAtLeastEvery = std::chrono::milliseconds(250);

  // `text` is the storage the edits are made to; it outlives the highlighter.
  explicit SyntaxHighlighter(const TextStorage& text);
  ~SyntaxHighlighter();
  SyntaxHighlighter(const SyntaxHighlighter&) = delete;
  SyntaxHighlighter& operator=(const SyntaxHighlighter&) = delete;

  // Starts from the state's trees (copies: the state is left as it is) and
  // highlighting; a parse still running is dropped when it lands. The first
  // parse waits for the copy the global queue makes of the state's trees.
  void install(std::shared_ptr<const EditorState> state);

  // The text changed by `edit` (the storage holds the new text already).
  void applyEdit(const TSInputEdit& edit);
  // Parses here and now what the edits since the last parse changed, for
  // what needs trees in step with the text (a parse still running is dropped).
  void catchUp();
  // The innermost layer holding `byte`, with a tree in step with the text
  // over `around`: the moved tree as it is when the edits since the last
  // parse wrote nothing there but white space, else that one layer parsed
  // again from it. Nothing else is parsed, and a parse running goes on. Null
  // when no layer holds `byte`.
  std::unique_ptr<SyntaxLayer> layerInStepAt(std::uint32_t byte, ByteSpan around);

  std::vector<HighlightRun> runs() const;
  const std::vector<HighlightStyle>& styles() const { return styles_.styles(); }
  // Moved with every edit (a tree wholly after the edits catches up when
  // settled), parsed as of the last parse that landed.
  const SyntaxLayers& layers() const { return layers_; }
  // The byte spans whose style the last parse to land changed, in text order.
  const std::vector<ByteSpan>& lastRepaint() const { return lastRepaint_; }

 private:
  struct Parse;
  struct FreshJob;
  void startParse();
  // The layers replaced are freed on a global queue, and so is the spare.
  void replaceLayers(SyntaxLayers layers);
  void dropSpare();
  // Has the global queue copy the installed state's trees and text for the first parse.
  void prepareSpare(std::shared_ptr<const EditorState> state);
  void takeSpare(std::shared_ptr<Parse> parse, std::uint64_t token);
  // On the main queue: paints a parse's result unless install or catchUp
  // came after it began, then starts the next.
  void takeFinishedParse(std::shared_ptr<Parse> parse, SyntaxLayers landed, std::vector<ByteSpan> spans);
  // On the main queue: a parse that keys stopped; the next one begins from it.
  void takeStoppedParse(std::shared_ptr<Parse> parse);
  // Paints `spans` and the stretches the parsed edits wrote, with every capture around them.
  void repaint(std::vector<ByteSpan> spans, const std::vector<ByteSpan>& edited);
  // The stretch of `span` whose segments differ from the map's.
  ByteSpan changedPart(ByteSpan span, const std::vector<HighlightSegment>& segments) const;
  // The trees are in step with the text: waits for typing to pause when they
  // may differ from a fresh parse.
  void awaitPause();
  void typingPaused();
  void startFreshParse();
  void landFresh(FreshJob& job);

  const TextStorage& text_;
  SyntaxLayers layers_;
  HighlightStyleTable styles_;
  HighlightMap map_;
  ParserOwner parser_;
  std::vector<ByteSpan> lastRepaint_;
  // What the edits wrote, in the current text: since the trees here were
  // last parsed, and since the last parse began.
  std::vector<ByteSpan> stale_;
  std::vector<ByteSpan> unparsed_;
  bool parsing_ = false;
  // An edit with what it wrote, for the copies of the text a parse keeps.
  struct TextEdit {
    TSInputEdit edit;
    std::string inserted;
  };
  // The edits made after the running parse took its copy of the text.
  std::vector<TextEdit> sinceParseBegan_;
  // The parse's side while none runs: its trees and text, and the edits since.
  std::shared_ptr<Parse> spare_;
  // While the spare of an install is being made: the edits since, and which one it is.
  bool spareComing_ = false;
  std::vector<TextEdit> sinceInstall_;
  std::uint64_t spareToken_ = 0;
  // The parse running, and when the last one landed.
  std::shared_ptr<Parse> inFlight_;
  foundation::MonotonicClock::time_point lastLanding_;
  // Bumped by install and catchUp: a parse begun before then is dropped.
  std::uint64_t generation_ = 0;
  // Counts the edits and installs: a fresh parse lands only on the text it parsed.
  std::uint64_t textVersion_ = 0;
  // The version whose trees were parsed from scratch: nothing to parse afresh.
  std::uint64_t freshVersion_ = 0;
  foundation::MonotonicClock::time_point lastEdit_;
  foundation::RunLoop::TimerId pauseTimer_ = 0;
  bool freshParsing_ = false;
  // A liveness token: a parse on its way back holds it weakly and lands only
  // while the highlighter lives.
  std::shared_ptr<SyntaxHighlighter*> alive_;
};

}  // namespace codeeditor
