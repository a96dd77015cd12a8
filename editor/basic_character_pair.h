/*
 * Holds a leading and a trailing text fixed at construction and returns copies of them through the
 * CharacterPair interface.
 */
#pragma once

#include <string>
#include <utility>

#include "platform/codeeditor/character_pair.h"

namespace editor {

// A character pair of two fixed texts.
class BasicCharacterPair final : public codeeditor::CharacterPair {
 public:
  // Both texts are taken by value and moved in, so passing temporaries costs no extra copy.
  BasicCharacterPair(std::string leading, std::string trailing)
      : leading_(std::move(leading)), trailing_(std::move(trailing)) {}

  std::string leading() const override { return leading_; }
  std::string trailing() const override { return trailing_; }

 private:
  std::string leading_;
  std::string trailing_;
};

}  // namespace editor
