#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <tree_sitter/api.h>

#include "platform/codeeditor/text_offsets.h"
#include "platform/codeeditor/tree_sitter_language.h"

namespace codeeditor {

// A stretch of text drawn by one capture name.
struct CaptureRun {
  Utf16Range range;
  std::uint16_t captureId = 0;  // index into CapturePainter::captureNames()
};

// Parses a text with a language and its injected languages and decides, for
// every byte, which capture draws it.
//
// Overlaps: the innermost capture wins (the one whose node starts last, and of
// two starting together the shorter); for the same node, the later pattern
// wins, which is the order the shipped queries are written for. Injected
// languages draw over their host. Captures the caller does not draw (names the
// theme has no look for) never hide an outer capture.
class CapturePainter {
 public:
  using DrawsCapture = std::function<bool(std::string_view captureName)>;

  CapturePainter(std::string_view text, DrawsCapture drawsCapture);

  void paint(const TreeSitterLanguage& language, const LanguageProvider* provider);

  // Runs in text order; text drawn by no capture has no run.
  std::vector<CaptureRun> runs() const;
  const std::vector<std::string>& captureNames() const { return names_; }

 private:
  static constexpr int kMaxInjectionDepth = 4;
  static constexpr std::uint16_t kUnpainted = 0xFFFF;

  void paintLayer(const TreeSitterLanguage& language, const LanguageProvider* provider,
                  const std::vector<TSRange>& includedRanges, int depth);
  void paintHighlights(const TreeSitterQuery& query, TSNode root);
  void paintInjections(const TreeSitterQuery& query, TSNode root, const LanguageProvider& provider, int depth);
  // The id of a drawn capture name, or kUnpainted.
  std::uint16_t idForCapture(std::string_view name);

  std::string_view text_;
  DrawsCapture drawsCapture_;
  std::vector<std::uint16_t> paintByByte_;
  std::vector<std::string> names_;
  std::unordered_map<std::string, std::uint16_t> idByName_;
  RegexScratch scratch_;
};

}  // namespace codeeditor
