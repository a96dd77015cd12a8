#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/codeeditor/highlight_run.h"
#include "platform/codeeditor/layout/highlight_service.h"
#include "platform/codeeditor/layout/invisible_character_configuration.h"
#include "platform/codeeditor/layout/language_mode.h"
#include "platform/codeeditor/layout/line_manager.h"
#include "platform/codeeditor/layout/typesetter.h"

namespace codeeditor {

class LineController;

class LineControllerDelegate {
 public:
  virtual std::shared_ptr<LineSyntaxHighlighter> syntaxHighlighterForLineController(LineController& controller) = 0;
  // The controller's layout is no longer valid: a new layout pass is wanted.
  virtual void lineControllerDidInvalidateLayout(LineController& controller) = 0;

 protected:
  ~LineControllerDelegate() = default;
};

// Typesets one line at the typesetter's width and keeps its fragments, and,
// once prepared for display, its syntax runs and highlighted ranges.
class LineController {
 public:
  LineController(std::size_t lineIndex, const StringStorage& stringStorage, const HighlightService& highlightService,
                 const InvisibleCharacterConfiguration& invisibleCharacters, Typesetter& typesetter)
      : lineIndex_(lineIndex),
        stringStorage_(stringStorage),
        highlightService_(highlightService),
        invisibleCharacters_(invisibleCharacters),
        typesetter_(typesetter) {}

  std::size_t lineIndex() const { return lineIndex_; }
  // Held weakly: the delegate owns what owns the controller and outlives it.
  void setDelegate(LineControllerDelegate* delegate) { delegate_ = delegate; }
  LineControllerDelegate* delegate() const { return delegate_; }

  // `line` is the controller's line, as the line manager has it now.
  // Typeset at the typesetter's current width and metrics, when not already.
  const std::vector<LineFragment>& lineFragments(const Line& line);
  // The fragments, then the line's syntax runs and highlighted ranges.
  void prepareToDisplay(const Line& line);
  const std::vector<HighlightRun>& syntaxRuns() const { return syntaxRuns_; }
  const std::vector<HighlightedRange>& highlightedRanges() const { return highlightedRanges_; }
  const InvisibleCharacterConfiguration& invisibleCharacters() const { return invisibleCharacters_; }

  // Drops the typesetting and the display preparation, and asks the delegate for a new layout.
  void invalidate();

 private:
  bool isTypesetCurrent() const;

  std::size_t lineIndex_;
  const StringStorage& stringStorage_;
  const HighlightService& highlightService_;
  const InvisibleCharacterConfiguration& invisibleCharacters_;
  Typesetter& typesetter_;
  LineControllerDelegate* delegate_ = nullptr;

  bool typeset_ = false;
  double typesetWidth_ = 0;
  TypesetMetrics typesetMetrics_;
  std::vector<LineFragment> fragments_;
  std::shared_ptr<LineSyntaxHighlighter> syntaxHighlighter_;
  std::vector<HighlightRun> syntaxRuns_;
  std::vector<HighlightedRange> highlightedRanges_;
};

}  // namespace codeeditor
