#pragma once

#include <memory>
#include <vector>

#include "platform/host/view_manager.h"

namespace host {

// The host's input-accessory component: the view that a text input shows
// above the keyboard. Its children are placed inside it, and the view itself
// is the accessory view a text input installs.
class InputAccessoryView : public uikit::View {
 public:
  std::string className() const override { return "InputAccessoryView"; }
  std::shared_ptr<uikit::View> inputAccessoryView() { return shared_from_this(); }
};

// Places `InputAccessoryView`; it takes the base props only.
class InputAccessoryViewManager : public ViewManager {
 public:
  std::vector<ExportEntry> exportEntries() const override { return {}; }
  std::shared_ptr<uikit::View> view() override { return std::make_shared<InputAccessoryView>(); }
};

}  // namespace host
