#pragma once

#include <memory>
#include <vector>

#include "platform/codeeditor/highlight_run.h"
#include "platform/codeeditor/text_offsets.h"

namespace codeeditor {

// Colours the text of one line for display.
class LineSyntaxHighlighter {
 public:
  virtual ~LineSyntaxHighlighter() = default;
  // Runs within the line's range of the text, in text order.
  virtual std::vector<HighlightRun> highlightRuns(Utf16Range lineRange) = 0;
};

// A language as the layout sees it: the source of its line highlighters.
class LanguageMode {
 public:
  virtual ~LanguageMode() = default;
  virtual std::shared_ptr<LineSyntaxHighlighter> createLineSyntaxHighlighter() const = 0;
};

// Text without syntax: nothing is coloured.
class PlainTextLineSyntaxHighlighter final : public LineSyntaxHighlighter {
 public:
  std::vector<HighlightRun> highlightRuns(Utf16Range) override { return {}; }
};

class PlainTextLanguageMode final : public LanguageMode {
 public:
  std::shared_ptr<LineSyntaxHighlighter> createLineSyntaxHighlighter() const override {
    return std::make_shared<PlainTextLineSyntaxHighlighter>();
  }
};

}  // namespace codeeditor
