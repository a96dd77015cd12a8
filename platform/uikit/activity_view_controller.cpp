/*
 * Builds the share sheet for a list of URLs and describes it as JSON. On a pad the constructor
 * also makes a popover controller, whose source view, rectangle and arrow bits then appear in the
 * description.
 */
#include "platform/uikit/activity_view_controller.h"

#include "platform/uikit/device.h"

namespace uikit {

ActivityViewController::ActivityViewController(std::vector<foundation::URL> activityItems)
    : activityItems_(std::move(activityItems)) {
  // The idiom is read once here, so a sheet made on a phone never gains a popover later.
  if (Device::currentDevice().userInterfaceIdiom() == UserInterfaceIdiom::pad) {
    modalPresentationStyle = ModalPresentationStyle::popover;
    popover_ = std::make_unique<PopoverPresentationController>();
  }
}

nlohmann::json ActivityViewController::details() const {
  nlohmann::json items = nlohmann::json::array();
  for (const auto& item : activityItems_) items.push_back(item.absoluteString());
  nlohmann::json details{{"activityItems", items}, {"popover", nullptr}};
  if (popover_) {
    const Rect& r = popover_->sourceRect;
    // sourceRect becomes [x, y, width, height]; the arrow directions stay raw bits, so the default
    // of any direction reads 15.
    details["popover"] = {{"hasSourceView", popover_->sourceView != nullptr},
                          {"sourceRect", {r.origin.x, r.origin.y, r.size.width, r.size.height}},
                          {"permittedArrowDirections", popover_->permittedArrowDirections}};
  }
  return details;
}

}  // namespace uikit
