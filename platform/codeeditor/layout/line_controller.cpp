/*
 * Caches one line's fragments until the shared typesetter's width or metrics change. When the line
 * is prepared for display, it asks the delegate for a syntax highlighter once, takes that
 * highlighter's runs for the line's UTF-16 range, and takes the highlight service's ranges for the
 * line index. invalidate() drops all of this and tells the delegate.
 */
#include "platform/codeeditor/layout/line_controller.h"

namespace codeeditor {

bool LineController::isTypesetCurrent() const {
  return typeset_ && typesetWidth_ == typesetter_.availableWidth() && typesetMetrics_ == typesetter_.metrics();
}

const std::vector<LineFragment>& LineController::lineFragments(const Line& line) {
  if (isTypesetCurrent()) return fragments_;
  fragments_.clear();
  // Cleared first because the typesetter appends fragments to the vector it is given.
  typesetter_.typeset(stringStorage_.text().substr(line.byteStart.value, line.byteLength), line.content, &fragments_);
  typeset_ = true;
  typesetWidth_ = typesetter_.availableWidth();
  typesetMetrics_ = typesetter_.metrics();
  return fragments_;
}

void LineController::prepareToDisplay(const Line& line) {
  lineFragments(line);
  if (!syntaxHighlighter_ && delegate_) syntaxHighlighter_ = delegate_->syntaxHighlighterForLineController(*this);
  syntaxRuns_ = syntaxHighlighter_ ? syntaxHighlighter_->highlightRuns({line.utf16Start, line.utf16Length})
                                   : std::vector<HighlightRun>{};
  highlightService_.highlightedRanges(lineIndex_, highlightedRanges_);
}

void LineController::invalidate() {
  typeset_ = false;
  fragments_.clear();
  syntaxHighlighter_.reset();
  syntaxRuns_.clear();
  highlightedRanges_.clear();
  if (delegate_) delegate_->lineControllerDidInvalidateLayout(*this);
}

}  // namespace codeeditor
