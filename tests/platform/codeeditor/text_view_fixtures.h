/*
 * Test doubles for driving a TextView. RecordingDelegate writes each delegate callback into
 * `events` as a string and answers the yes/no questions from public flags. Pair is a fixed
 * CharacterPair, codePairs builds the five pairs the editor uses, and press feeds a UTF-8 string
 * to the view one code point at a time.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/codeeditor/text_view.h"
#include "platform/codeeditor/text_view_delegate.h"

namespace codeeditor::testing {

// Writes down every question and notice, answering as told.
class RecordingDelegate final : public TextViewDelegate {
 public:
  // Events are kept in call order. didChange carries the whole text, and didChangeSelection
  // carries location,length.
  std::vector<std::string> events;
  // Every flag starts true, so each question is allowed until a test sets its flag false.
  bool beginEditing = true;
  bool endEditing = true;
  bool changeText = true;
  bool insertPair = true;
  bool skipTrailing = true;

  // The comma operator records the question first, then returns the flag.
  bool textViewShouldBeginEditing(TextView&) override { return note("shouldBeginEditing"), beginEditing; }
  bool textViewShouldEndEditing(TextView&) override { return note("shouldEndEditing"), endEditing; }
  void textViewDidBeginEditing(TextView&) override { note("didBeginEditing"); }
  void textViewDidEndEditing(TextView&) override { note("didEndEditing"); }
  void textViewDidChange(TextView& view) override { note("didChange " + view.text()); }
  void textViewDidChangeSelection(TextView& view) override {
    note("didChangeSelection " + std::to_string(view.selectedRange().location) + "," +
         std::to_string(view.selectedRange().length));
  }
  // Records the UTF-16 location, the length and the replacement text, then answers from
  // changeText.
  bool textViewShouldChangeText(TextView&, Utf16Range range, std::string_view text) override {
    note("shouldChangeText " + std::to_string(range.location.value) + "," + std::to_string(range.length) + " " +
         std::string(text));
    return changeText;
  }
  bool textViewShouldInsertCharacterPair(TextView&, const CharacterPair& pair, Utf16Range) override {
    return note("shouldInsertCharacterPair " + pair.leading()), insertPair;
  }
  bool textViewShouldSkipTrailingComponent(TextView&, const CharacterPair& pair) override {
    return note("shouldSkipTrailingComponent " + pair.trailing()), skipTrailing;
  }
  void textViewDidChangeGutterWidth(TextView&) override { note("didChangeGutterWidth"); }
  void textViewDidBeginFloatingCursor(TextView&) override { note("didBeginFloatingCursor"); }
  void textViewDidEndFloatingCursor(TextView&) override { note("didEndFloatingCursor"); }

 private:
  void note(std::string event) { events.push_back(std::move(event)); }
};

class Pair final : public CharacterPair {
 public:
  Pair(std::string leading, std::string trailing) : leading_(std::move(leading)), trailing_(std::move(trailing)) {}
  std::string leading() const override { return leading_; }
  std::string trailing() const override { return trailing_; }

 private:
  std::string leading_;
  std::string trailing_;
};

// The pairs the editor gives its text view.
inline std::vector<std::shared_ptr<const CharacterPair>> codePairs() {
  // make_shared<Pair> converts to shared_ptr<const CharacterPair>. Quotes use the same string on
  // both sides.
  return {std::make_shared<Pair>("(", ")"), std::make_shared<Pair>("{", "}"), std::make_shared<Pair>("[", "]"),
          std::make_shared<Pair>("\"", "\""), std::make_shared<Pair>("'", "'")};
}

// Types `keys` one code point at a time; "\b" is delete backward.
inline void press(TextView& view, const std::string& keys) {
  // The key length comes from the lead byte: 0xF0 and up gives 4, 0xE0 gives 3, 0xC0 gives 2, and
  // anything else 1. So "é" (C3 A9) is one key, and substr clamps a truncated sequence at the end.
  for (std::size_t i = 0; i < keys.size();) {
    std::size_t length = 1;
    auto lead = static_cast<unsigned char>(keys[i]);
    if (lead >= 0xF0) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    std::string key = keys.substr(i, length);
    // "\b" is the single byte 0x08, which is turned into deleteBackward rather than inserted.
    if (key == "\b") {
      view.deleteBackward();
    } else {
      view.insertText(key);
    }
    i += length;
  }
}

}  // namespace codeeditor::testing
