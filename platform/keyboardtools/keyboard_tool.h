#pragma once

#include <functional>
#include <string>
#include <utility>
#include <variant>

namespace keyboardtools {

// How a tool shows on its button or picker entry: a text, or a system symbol
// drawn at a point size.
struct TextRepresentation {
  std::string text;
  bool operator==(const TextRepresentation&) const = default;
};
struct SymbolRepresentation {
  std::string symbolName;
  double pointSize = 0;
  bool operator==(const SymbolRepresentation&) const = default;
};
using DisplayRepresentation = std::variant<TextRepresentation, SymbolRepresentation>;

// Something a user can do from the keyboard toolbar.
class KeyboardTool {
 public:
  virtual ~KeyboardTool() = default;
  virtual DisplayRepresentation displayRepresentation() const = 0;
  virtual void performAction() = 0;
};

// A tool made of a display representation and an action block.
class BlockKeyboardTool final : public KeyboardTool {
 public:
  BlockKeyboardTool(DisplayRepresentation representation, std::function<void()> action)
      : representation_(std::move(representation)), action_(std::move(action)) {}

  DisplayRepresentation displayRepresentation() const override { return representation_; }
  void performAction() override {
    if (action_) action_();
  }

 private:
  DisplayRepresentation representation_;
  std::function<void()> action_;
};

}  // namespace keyboardtools
