#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/keyboardtools/keyboard_tool_group.h"
#include "platform/uikit/keyboard_toolbar_control.h"
#include "platform/uikit/view.h"

namespace keyboardtools {

// The toolbar shown above the keyboard: groups of buttons, each performing a
// tool on a tap, or one of its picker's tools after a long press. Main thread only.
class KeyboardToolbarView final : public uikit::View, public uikit::KeyboardToolbarControl {
 public:
  using View::View;

  std::string className() const override { return "KeyboardToolbarView"; }

  const std::vector<KeyboardToolGroup>& groups() const { return groups_; }
  // Replaces the groups whole; the buttons are made anew from them.
  void setGroups(std::vector<KeyboardToolGroup> groups);

  // A tap on an enabled item performs its representative tool; picking an
  // entry of an enabled item's picker performs that tool. A disabled item
  // does nothing. A tool may replace the groups while it runs.
  Result tapItem(std::size_t group, std::size_t item) override;
  Result pickItem(std::size_t group, std::size_t item, std::size_t index) override;
  uikit::KeyboardToolbarControl* keyboardToolbar() override { return this; }

  // The base's keys and "groups": for each group its "spacing" and "items",
  // each item with "style" ("primary" or "secondary"), "representativeTool",
  // "contentEdgeInsets", "isEnabled", "showsRepresentativeToolInPicker" and
  // "pickerTools" (the picker's entries in order). A tool is {"text"} or
  // {"symbolName", "pointSize"}, null when there is none.
  nlohmann::json inspect() const override;

 private:
  const KeyboardToolGroupItem* itemAt(std::size_t group, std::size_t item) const;

  std::vector<KeyboardToolGroup> groups_;
};

}  // namespace keyboardtools
