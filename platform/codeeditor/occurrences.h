#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace codeeditor {

// Every place a pattern occurs in a text, overlapping ones included, in
// ascending order, in time linear in the text and the pattern whatever they
// hold (Knuth-Morris-Pratt), so no query can make a search take quadratic time.
class Occurrences {
 public:
  // `pattern` must outlive this object and not be empty.
  explicit Occurrences(std::string_view pattern) : pattern_(pattern), border_(pattern.size(), 0) {
    // border_[i]: the length of the longest proper prefix of pattern[0..i]
    // that is also its suffix.
    for (std::size_t i = 1, length = 0; i < pattern_.size(); ++i) {
      while (length > 0 && pattern_[i] != pattern_[length]) length = border_[length - 1];
      if (pattern_[i] == pattern_[length]) ++length;
      border_[i] = length;
    }
  }

  // Calls `visit(position)` for each occurrence in `text`.
  template <typename Visit>
  void forEach(std::string_view text, Visit visit) const {
    const std::size_t size = pattern_.size();
    std::size_t matched = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (matched == 0) {
        // Nothing matched yet: skip to the pattern's first byte at library speed.
        i = text.find(pattern_[0], i);
        if (i == std::string_view::npos) return;
      }
      while (matched > 0 && text[i] != pattern_[matched]) matched = border_[matched - 1];
      if (text[i] == pattern_[matched]) ++matched;
      if (matched == size) {
        visit(i + 1 - size);
        matched = border_[matched - 1];
      }
    }
  }

 private:
  std::string_view pattern_;
  std::vector<std::size_t> border_;
};

}  // namespace codeeditor
