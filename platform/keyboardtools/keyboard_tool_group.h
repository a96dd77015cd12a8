#pragma once

#include <memory>
#include <vector>

#include "platform/keyboardtools/keyboard_tool.h"
#include "platform/uikit/geometry.h"

namespace keyboardtools {

enum class KeyboardToolGroupItemStyle { primary, secondary };

// One button of the toolbar: it shows and performs its representative tool on
// a tap, and a long press offers a picker of tools.
struct KeyboardToolGroupItem {
  KeyboardToolGroupItemStyle style = KeyboardToolGroupItemStyle::primary;
  std::shared_ptr<KeyboardTool> representativeTool;
  uikit::EdgeInsets contentEdgeInsets;
  bool isEnabled = true;
  // Whether the picker offers the representative tool too, before `tools`.
  bool showsRepresentativeToolInPicker = true;
  std::vector<std::shared_ptr<KeyboardTool>> tools;  // the picker's

  // The picker's entries in order; tools that are not there are left out.
  std::vector<std::shared_ptr<KeyboardTool>> pickerEntries() const {
    std::vector<std::shared_ptr<KeyboardTool>> entries;
    if (showsRepresentativeToolInPicker && representativeTool) entries.push_back(representativeTool);
    for (const auto& tool : tools) {
      if (tool) entries.push_back(tool);
    }
    return entries;
  }
};

// Buttons shown side by side, `spacing` points apart.
struct KeyboardToolGroup {
  double spacing = 0;
  std::vector<KeyboardToolGroupItem> items;
};

}  // namespace keyboardtools
