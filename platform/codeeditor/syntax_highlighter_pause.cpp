// What the highlighter does once typing pauses: trees moved on through error
// recovery are parsed afresh on a global queue, and what differs is painted.
#include <memory>
#include <string>
#include <utility>

#include "platform/codeeditor/fresh_parse.h"
#include "platform/codeeditor/syntax_highlighter.h"
#include "platform/foundation/dispatch_queue.h"

namespace codeeditor {

// A fresh parse on its way, and the text version and trees it started from.
struct SyntaxHighlighter::FreshJob {
  SyntaxLayers current;
  std::string text;
  std::uint64_t textVersion = 0;
  std::uint64_t generation = 0;
  FreshParse result;
};

void SyntaxHighlighter::awaitPause() {
  if (pauseTimer_ || freshParsing_ || freshVersion_ == textVersion_ || !holdsErrors(layers_)) return;
  std::weak_ptr<SyntaxHighlighter*> self = alive_;
  pauseTimer_ = foundation::RunLoop::main().addTimerAt(lastEdit_ + kTypingPause, [self] {
    if (auto highlighter = self.lock()) (*highlighter)->typingPaused();
  });
}

void SyntaxHighlighter::typingPaused() {
  pauseTimer_ = 0;
  // A parse still running comes back here through awaitPause when it lands.
  if (parsing_ || freshVersion_ == textVersion_) return;
  if (foundation::MonotonicClock::now() < lastEdit_ + kTypingPause) {
    awaitPause();
    return;
  }
  startFreshParse();
}

void SyntaxHighlighter::startFreshParse() {
  freshParsing_ = true;
  auto job = std::make_shared<FreshJob>();
  job->current = layers_.copy();
  job->text = text_.string();
  job->textVersion = textVersion_;
  job->generation = generation_;
  std::weak_ptr<SyntaxHighlighter*> self = alive_;
  foundation::DispatchQueue::global(foundation::QualityOfService::userInitiated).async([job, self] {
    {
      ParserOwner parser(ts_parser_new());
      StringTextSource text(job->text);
      job->current.settleAll();
      job->result = parseAfresh(job->current, text, parser.get());
    }
    foundation::DispatchQueue::main().async([job, self] {
      if (auto highlighter = self.lock()) (*highlighter)->landFresh(*job);
    });
  });
}

void SyntaxHighlighter::landFresh(FreshJob& job) {
  freshParsing_ = false;
  // Keys typed meanwhile win: their parse lands and the next pause starts again.
  if (job.textVersion != textVersion_ || job.generation != generation_) {
    awaitPause();
    return;
  }
  replaceLayers(std::move(job.result.layers));
  freshVersion_ = textVersion_;
  repaint(std::move(job.result.differing), {});
}

}  // namespace codeeditor
