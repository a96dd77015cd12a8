/*
 * Holds the text storage, highlight service and invisible-character settings by reference, and
 * owns one Typesetter by value. Every controller it makes gets references to all four, so every
 * controller typesets with the same width and metrics. Whatever holds the factory must outlive the
 * controllers it makes.
 */
#pragma once

#include <cstddef>
#include <memory>

#include "platform/codeeditor/layout/line_controller.h"

namespace codeeditor {

// Makes the line controllers, all typesetting with its one typesetter.
class LineControllerFactory {
 public:
  LineControllerFactory(const StringStorage& stringStorage, const HighlightService& highlightService,
                        const InvisibleCharacterConfiguration& invisibleCharacters)
      : stringStorage_(stringStorage), highlightService_(highlightService), invisibleCharacters_(invisibleCharacters) {}

  std::unique_ptr<LineController> makeLineController(std::size_t lineIndex) {
    return std::make_unique<LineController>(lineIndex, stringStorage_, highlightService_, invisibleCharacters_,
                                            typesetter_);
  }
  Typesetter& typesetter() { return typesetter_; }

 private:
  const StringStorage& stringStorage_;
  const HighlightService& highlightService_;
  const InvisibleCharacterConfiguration& invisibleCharacters_;
  Typesetter typesetter_;
};

}  // namespace codeeditor
