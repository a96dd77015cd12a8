#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/uikit/view.h"

namespace uikit {

enum class ModalPresentationStyle { automatic = -2, fullScreen = 0, pageSheet = 1, popover = 7 };

class ViewController : public std::enable_shared_from_this<ViewController> {
 public:
  virtual ~ViewController() = default;

  // Presents `controller` over this one; kept so that tests can read what is shown,
  // and appended as one JSON line to BRAMBLECOURT_UI_LOG when that is set.
  void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                             std::function<void()> completion = {});
  std::shared_ptr<ViewController> presentedViewController() const { return presented_; }

  // Made on first use with the main screen's bounds.
  std::shared_ptr<View> view();

  ModalPresentationStyle modalPresentationStyle = ModalPresentationStyle::automatic;

  // What the log and the tests see of this controller.
  virtual std::string kind() const { return "UIViewController"; }
  virtual nlohmann::json details() const { return nlohmann::json::object(); }

 private:
  std::shared_ptr<ViewController> presented_;
  std::shared_ptr<View> view_;
};

}  // namespace uikit
