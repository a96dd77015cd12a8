/*
 * Describes an in-app web page for one URL as a view controller, reporting its kind and a JSON
 * summary of its URL and styles.
 */
#pragma once

#include <string>

#include "platform/uikit/view_controller.h"

namespace uikit {

// The values are fixed because details() writes the style as this integer.
enum class DismissButtonStyle { done = 0, close = 1, cancel = 2 };

// An in-app web page for one URL (SafariServices' view controller).
class SafariViewController : public ViewController {
 public:
  explicit SafariViewController(std::string url) : url_(std::move(url)) {}

  const std::string& url() const { return url_; }
  DismissButtonStyle dismissButtonStyle = DismissButtonStyle::done;

  std::string kind() const override { return "SFSafariViewController"; }
  nlohmann::json details() const override {
    // Both styles are written as integers; a close button, for example, gives 1.
    return {{"url", url_},
            {"modalPresentationStyle", static_cast<int>(modalPresentationStyle)},
            {"dismissButtonStyle", static_cast<int>(dismissButtonStyle)}};
  }

 private:
  std::string url_;
};

}  // namespace uikit
