#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/url.h"
#include "platform/uikit/geometry.h"
#include "platform/uikit/view.h"
#include "platform/uikit/view_controller.h"

namespace uikit {

enum PopoverArrowDirection : unsigned {
  popoverArrowDirectionUp = 1 << 0,
  popoverArrowDirectionDown = 1 << 1,
  popoverArrowDirectionLeft = 1 << 2,
  popoverArrowDirectionRight = 1 << 3,
  popoverArrowDirectionAny = 0xF,
};

// Where a popover points: a rectangle in a source view's coordinates.
class PopoverPresentationController {
 public:
  std::shared_ptr<View> sourceView;
  Rect sourceRect;
  unsigned permittedArrowDirections = popoverArrowDirectionAny;
};

// The share sheet for a list of items (here: file URLs), with no
// application activities of the app's own.
class ActivityViewController : public ViewController {
 public:
  explicit ActivityViewController(std::vector<foundation::URL> activityItems);

  const std::vector<foundation::URL>& activityItems() const { return activityItems_; }
  // Only the pad presents the sheet as a popover, so only there is there one.
  PopoverPresentationController* popoverPresentationController() { return popover_.get(); }

  std::string kind() const override { return "UIActivityViewController"; }
  nlohmann::json details() const override;

 private:
  std::vector<foundation::URL> activityItems_;
  std::unique_ptr<PopoverPresentationController> popover_;
};

}  // namespace uikit
