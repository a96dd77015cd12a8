#pragma once

#include <tree_sitter/api.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/codeeditor/highlight_run.h"
#include "platform/codeeditor/tree_sitter_language.h"

namespace codeeditor {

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

  // Captures are painted a batch at a time, to bound the memory they take;
  // the batch's size changes nothing in the result.
  static constexpr std::size_t kDefaultPaintBatch = 4096;

  CapturePainter(std::string_view text, DrawsCapture drawsCapture, std::size_t paintBatch = kDefaultPaintBatch);

  void paint(const TreeSitterLanguage& language, const LanguageProvider* provider);

  // Runs in text order, adjacent runs of one capture joined; text drawn by no
  // capture has no run. A run's style is the index of its capture name in
  // captureNames().
  std::vector<HighlightRun> runs() const;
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

  template <typename Visit>
  void forEachRun(Visit visit) const;

  std::string_view text_;
  DrawsCapture drawsCapture_;
  std::size_t paintBatch_;
  std::vector<std::uint16_t> paintByByte_;
  std::vector<std::string> names_;
  std::unordered_map<std::string, std::uint16_t> idByName_;
  RegexScratch scratch_;
  struct ParserDeleter {
    void operator()(TSParser* parser) const { ts_parser_delete(parser); }
  };
  std::unique_ptr<TSParser, ParserDeleter> parser_;
};

}  // namespace codeeditor
