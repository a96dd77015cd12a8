#include "platform/codeeditor/syntax_highlighter.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>

#include "platform/codeeditor/capture_painter.h"
#include "platform/codeeditor/layer_parsing.h"
#include "platform/codeeditor/pattern_reach.h"
#include "platform/codeeditor/text_source.h"
#include "platform/foundation/dispatch_queue.h"

namespace codeeditor {
namespace {

// `written` moved with `edit`, and the stretch it wrote added, in text order, not overlapping.
void addWritten(std::vector<ByteSpan>& written, const TSInputEdit& edit) {
  for (auto& span : written) span = moved(span, edit);
  written.push_back({edit.start_byte, edit.new_end_byte});
  written = joined(std::move(written));
}

// Trees are freed node by node: thousands of layers, and the parse's copy of
// the text, are let go of off the main thread.
template <typename Owned>
void releaseElsewhere(Owned owned) {
  auto held = std::make_shared<std::optional<Owned>>(std::move(owned));
  foundation::DispatchQueue::global(foundation::QualityOfService::utility).async([held] { held->reset(); });
}

// Past this many edits, a parse takes a copy of the text rather than make them in its own.
constexpr std::size_t kEditsWorthACopy = 8;

}  // namespace

// The trees and text of the global queue's side. Between parses it waits
// here, a copy of the trees that landed as they were parsed, with the edits
// made since, so that no parse begins with a copy made on the main thread.
struct SyntaxHighlighter::Parse {
  SyntaxLayers layers;
  std::string text;
  std::vector<TextEdit> edits;  // made to the text after `text`, not yet to `layers`
  bool textIsCurrent = false;   // the edits are in `text` already
  std::vector<ByteSpan> edited;
  std::uint64_t generation = 0;
  // Set on the main thread when keys come while the parse runs.
  std::atomic<bool> superseded{false};

  void catchUpWithEdits() {
    for (const auto& [edit, inserted] : edits) {
      layers.edit(edit);
      if (!textIsCurrent) text.replace(edit.start_byte, edit.old_end_byte - edit.start_byte, inserted);
    }
    edits.clear();
    textIsCurrent = false;
  }
};

void SyntaxHighlighter::replaceLayers(SyntaxLayers layers) {
  releaseElsewhere(std::exchange(layers_, std::move(layers)));
  dropSpare();
}

void SyntaxHighlighter::dropSpare() {
  if (spare_) releaseElsewhere(std::move(spare_));
  spare_ = nullptr;
  spareComing_ = false;
  sinceInstall_.clear();
}

void SyntaxHighlighter::prepareSpare(std::shared_ptr<const EditorState> state) {
  if (!layers_.root()) return;
  spareComing_ = true;
  std::uint64_t token = ++spareToken_;
  std::weak_ptr<SyntaxHighlighter*> self = alive_;
  foundation::DispatchQueue::global(foundation::QualityOfService::userInitiated).async([state, token, self] {
    auto parse = std::make_shared<Parse>();
    parse->layers = state->syntaxLayers().copy();
    parse->text = state->text();
    foundation::DispatchQueue::main().async([parse, token, self]() mutable {
      if (auto highlighter = self.lock()) {
        (*highlighter)->takeSpare(std::exchange(parse, nullptr), token);
      } else {
        releaseElsewhere(std::move(parse));
      }
    });
  });
}

void SyntaxHighlighter::takeSpare(std::shared_ptr<Parse> parse, std::uint64_t token) {
  if (!spareComing_ || token != spareToken_) {
    releaseElsewhere(std::move(parse));
    return;
  }
  spareComing_ = false;
  parse->edits = std::move(sinceInstall_);
  sinceInstall_.clear();
  spare_ = std::move(parse);
  startParse();
}

SyntaxHighlighter::SyntaxHighlighter(const TextStorage& text)
    : text_(text), styles_(nullptr), parser_(ts_parser_new()), alive_(std::make_shared<SyntaxHighlighter*>(this)) {}

SyntaxHighlighter::~SyntaxHighlighter() {
  // A test clock may have set its deadline far ahead of the real one.
  if (pauseTimer_) foundation::RunLoop::main().cancelTimer(pauseTimer_);
  if (inFlight_) inFlight_->superseded = true;
}

void SyntaxHighlighter::install(std::shared_ptr<const EditorState> state) {
  replaceLayers(state->syntaxLayers().copy());
  lastLanding_ = foundation::MonotonicClock::now();
  styles_ = state->styleTable();
  map_ = HighlightMap(highlightSegments(state->text(), state->highlightRuns()));
  lastRepaint_.clear();
  stale_.clear();
  unparsed_.clear();
  sinceParseBegan_.clear();
  ++generation_;
  if (inFlight_) inFlight_->superseded = true;
  freshVersion_ = ++textVersion_;
  prepareSpare(std::move(state));
}

void SyntaxHighlighter::applyEdit(const TSInputEdit& edit) {
  std::uint32_t inserted = edit.new_end_byte - edit.start_byte;
  map_.replace({edit.start_byte}, {edit.old_end_byte}, {{inserted, HighlightSegment::kUnstyled}});
  ++textVersion_;
  lastEdit_ = foundation::MonotonicClock::now();
  if (!layers_.root()) return;
  layers_.edit(edit);
  addWritten(stale_, edit);
  addWritten(unparsed_, edit);
  // Each copy of the text a parse keeps takes the edit, whichever is to start from next.
  bool current = inFlight_ && inFlight_->generation == generation_;
  if (spareComing_ || current || spare_) {
    TextEdit made{edit, text_.substring({edit.start_byte}, {edit.new_end_byte})};
    (spareComing_ ? sinceInstall_ : current ? sinceParseBegan_ : spare_->edits).push_back(std::move(made));
  }
  // The running parse would land already behind: it stops, and the next one
  // takes its edits and these, unless typing has kept every parse from landing for a while.
  if (inFlight_ && lastEdit_ < lastLanding_ + kLandingAtLeastEvery) inFlight_->superseded = true;
  startParse();
}

void SyntaxHighlighter::catchUp() {
  if (stale_.empty()) return;
  ++generation_;
  dropSpare();
  std::vector<ByteSpan> edited = std::move(stale_);
  stale_.clear();
  unparsed_.clear();
  sinceParseBegan_.clear();
  std::vector<ByteSpan> spans = layers_.reparse(edited, text_, parser_.get());
  repaint(std::move(spans), edited);
  awaitPause();
}

std::unique_ptr<SyntaxLayer> SyntaxHighlighter::layerInStepAt(std::uint32_t byte, ByteSpan around) {
  layers_.settle({byte, byte});
  const SyntaxLayer* innermost = layers_.innermostAt(byte);
  if (!innermost) return nullptr;
  auto layer = std::make_unique<SyntaxLayer>();
  layer->language = innermost->language;
  layer->includedRanges = innermost->includedRanges;
  // White space written there (a return key's own line break and
  // indentation, say) moves the nodes and changes none of them.
  std::string buffer;
  auto onlyWhiteSpace = [&](ByteSpan span) {
    std::string_view bytes = text_.bytes(span.start, span.end, buffer);
    return !bytes.empty() && bytes.find_first_not_of(" \t\r\n") == std::string_view::npos;
  };
  bool written = std::any_of(stale_.begin(), stale_.end(),
                             [&](ByteSpan span) { return touches(span, around) && !onlyWhiteSpace(span); });
  if (written) {
    layer->tree = parseLayer(*layer, text_, parser_.get(), innermost->tree.get());
  } else {
    layer->tree.reset(ts_tree_copy(innermost->tree.get()));
  }
  return layer;
}

void SyntaxHighlighter::startParse() {
  if (parsing_ || spareComing_ || unparsed_.empty()) return;
  parsing_ = true;
  std::shared_ptr<Parse> parse = std::move(spare_);
  spare_ = nullptr;
  if (!parse) {
    parse = std::make_shared<Parse>();
    parse->layers = layers_.copy();
    parse->text = text_.string();
  } else if (parse->edits.size() > kEditsWorthACopy) {
    // Each edit would move the rest of the parse's text: one copy costs less.
    parse->text = text_.string();
    parse->textIsCurrent = true;
  }
  parse->edited = std::move(unparsed_);
  parse->generation = generation_;
  parse->superseded = false;
  inFlight_ = parse;
  unparsed_.clear();
  sinceParseBegan_.clear();
  std::weak_ptr<SyntaxHighlighter*> self = alive_;
  foundation::DispatchQueue::global(foundation::QualityOfService::userInitiated).async([parse, self] {
    std::optional<std::vector<ByteSpan>> spans;
    {
      ParserOwner parser(ts_parser_new());
      parse->catchUpWithEdits();
      StringTextSource text(parse->text);
      spans = parse->layers.reparseUnlessSuperseded(parse->edited, text, parser.get(), parse->superseded);
    }
    // The main thread takes these trees; their copy stays with the parse.
    std::shared_ptr<SyntaxLayers> landed;
    if (spans) {
      landed = std::make_shared<SyntaxLayers>(parse->layers.copy());
      std::swap(*landed, parse->layers);
    }
    foundation::DispatchQueue::main().async([parse, landed, self, spans = std::move(spans)]() mutable {
      auto highlighter = self.lock();
      if (!highlighter) {
        releaseElsewhere(std::move(parse));
        return;
      }
      if (spans) {
        (*highlighter)->takeFinishedParse(std::exchange(parse, nullptr), std::move(*landed), std::move(*spans));
      } else {
        (*highlighter)->takeStoppedParse(std::exchange(parse, nullptr));
      }
    });
  });
}

void SyntaxHighlighter::takeStoppedParse(std::shared_ptr<Parse> parse) {
  parsing_ = false;
  inFlight_ = nullptr;
  if (parse->generation == generation_) {
    // Its trees are as its edits left them: the next parse starts from them,
    // with what they wrote and what the keys since wrote.
    for (const auto& made : sinceParseBegan_) {
      for (auto& span : parse->edited) span = moved(span, made.edit);
    }
    unparsed_.insert(unparsed_.end(), parse->edited.begin(), parse->edited.end());
    unparsed_ = joined(std::move(unparsed_));
    parse->edits = std::move(sinceParseBegan_);
    spare_ = std::move(parse);
  } else {
    releaseElsewhere(std::move(parse));
  }
  sinceParseBegan_.clear();
  startParse();
  if (!parsing_) awaitPause();
}

void SyntaxHighlighter::takeFinishedParse(std::shared_ptr<Parse> parse, SyntaxLayers landed,
                                          std::vector<ByteSpan> spans) {
  parsing_ = false;
  inFlight_ = nullptr;
  lastLanding_ = foundation::MonotonicClock::now();
  if (parse->generation == generation_) {
    // The edits typed meanwhile move the result as they moved the trees here.
    std::vector<ByteSpan> edited = std::move(parse->edited);
    for (const auto& made : sinceParseBegan_) {
      landed.edit(made.edit);
      for (auto& span : spans) span = moved(span, made.edit);
      for (auto& span : edited) span = moved(span, made.edit);
    }
    replaceLayers(std::move(landed));
    stale_ = unparsed_;
    repaint(std::move(spans), edited);
    parse->edits = std::move(sinceParseBegan_);
    spare_ = std::move(parse);
  } else {
    releaseElsewhere(std::move(landed));
    releaseElsewhere(std::move(parse));
  }
  sinceParseBegan_.clear();
  startParse();
  if (!parsing_) awaitPause();
}

void SyntaxHighlighter::repaint(std::vector<ByteSpan> spans, const std::vector<ByteSpan>& edited) {
  lastRepaint_.clear();
  CapturePainter painter(text_, styles_);
  // The characters on both sides of the edits, and every capture holding them:
  // their text changed, so their matches may have too.
  for (ByteSpan written : edited) {
    ByteSpan around{written.start > 0 ? written.start - 1 : 0, written.end + 1};
    layers_.settle(around);
    spans.push_back(around);
    spans.push_back(patternReach(layers_, around));
  }
  for (auto& span : spans) {
    span.end = std::min(span.end, text_.byteLength());
    span.start = std::min(span.start, span.end);
  }
  std::erase_if(spans, [](const ByteSpan& span) { return span.start == span.end; });
  for (const auto& span : joined(std::move(spans))) {
    layers_.settle(span);
    std::vector<HighlightSegment> segments = painter.paint(layers_, span);
    ByteSpan changed = changedPart(span, segments);
    if (changed.start == changed.end) continue;
    map_.replace({span.start}, {span.end}, segments);
    lastRepaint_.push_back(changed);
  }
}

ByteSpan SyntaxHighlighter::changedPart(ByteSpan span, const std::vector<HighlightSegment>& segments) const {
  // The style of each byte as a sorted list of boundaries, old and new side by side.
  std::vector<HighlightSegment> old;
  map_.forEachSegment({span.start}, {span.end}, [&](ByteOffset start, const HighlightSegment& segment) {
    std::uint32_t from = std::max(start.value, span.start);
    std::uint32_t to = std::min(start.value + segment.bytes, span.end);
    old.push_back({to - from, segment.style});
  });
  auto firstDifference = [](auto begin, auto end, auto otherBegin, auto otherEnd) {
    std::uint32_t at = 0;
    std::uint32_t a = begin == end ? 0 : begin->bytes;
    std::uint32_t b = otherBegin == otherEnd ? 0 : otherBegin->bytes;
    while (begin != end && otherBegin != otherEnd) {
      if (begin->style != otherBegin->style) return at;
      std::uint32_t step = std::min(a, b);
      at += step;
      a -= step;
      b -= step;
      if (a == 0 && ++begin != end) a = begin->bytes;
      if (b == 0 && ++otherBegin != otherEnd) b = otherBegin->bytes;
    }
    return at;
  };
  std::uint32_t length = span.end - span.start;
  std::uint32_t head = firstDifference(old.begin(), old.end(), segments.begin(), segments.end());
  if (head >= length) return {span.end, span.end};
  std::uint32_t tail = firstDifference(old.rbegin(), old.rend(), segments.rbegin(), segments.rend());
  return {span.start + head, span.end - std::min(tail, length - head)};
}

std::vector<HighlightRun> SyntaxHighlighter::runs() const {
  return highlightRuns(text_, [&](auto visit) { map_.forEachSegment({0}, {map_.byteLength()}, visit); });
}

}  // namespace codeeditor
